// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>

#include "guess/CharModel.h"
#include "guess/ModelFlags.h"

namespace sorvel {

using namespace model_flags;

// Scores a text as seen through a byte map, mostly without writing out the mapped text. Each
// different window of four bytes is scored once and its costs multiplied by how often it occurs;
// the first three places, which have no full window, are scored singly. The sums then go through
// StartOf and Summarize, as those of the byte-by-byte score do.
TextScore CharModel::Score(const ByteWindows& windows, const std::array<std::uint8_t, 256>& map,
                           ScoreParts parts) const {
  // The windows are scored with capitals as they stand, so a caseless score needs the mapped text
  // itself.
  if (!scoresByWindows_ || parts.caseless) {
    std::string result;
    for (const std::uint8_t byte : windows.text()) result += static_cast<char>(map[byte]);
    return Score({reinterpret_cast<const std::uint8_t*>(result.data()), result.size()}, parts);
  }
  if (languages_.size() == 2) {
    return parts.cyrillicBits ? ScoreWindowsAs<2, true>(windows, map)
                              : ScoreWindowsAs<2, false>(windows, map);
  }
  return parts.cyrillicBits ? ScoreWindowsAs<0, true>(windows, map)
                            : ScoreWindowsAs<0, false>(windows, map);
}

// Each place as ScoreAs scores it, from the bytes up to three before it.
template <std::size_t kLanguages, bool kEvidence>
TextScore CharModel::ScoreWindowsAs(const ByteWindows& windows,
                                    const std::array<std::uint8_t, 256>& map) const {
  constexpr std::size_t kSlots = kLanguages ? kLanguages : kMaxLanguages;
  const std::size_t languages = kLanguages ? kLanguages : languages_.size();
  const std::size_t noLetter = letters_ - 1;
  const std::size_t noWordStart = letters_ * letters_ * letters_;  // a row of zeros
  // The symbol and letter of each byte's image, and at kBefore those of the
  // space that a text starts after.
  constexpr std::size_t kBefore = 256;
  // One entry more than there are bytes: kBefore, 256, can't be mistaken for a byte of the text.
  std::array<std::uint8_t, 257> symbol;
  std::array<std::uint8_t, 257> letter;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    // The map is applied only here, so the windows stay in the text's own bytes and serve any map.
    symbol[byte] = symbolOf_[map[byte]];
    letter[byte] = letterOf_[map[byte]];
  }
  symbol[kBefore] = space_;
  letter[kBefore] = static_cast<std::uint8_t>(noLetter);
  std::array<std::int64_t, kSlots> cost{};
  std::array<std::int64_t, kSlots> cyrillicCost{};
  std::array<std::int64_t, kSlots> smallCost{};
  std::size_t cyrillicPlaces = 0;
  std::size_t foreignInWords = 0;
  const auto place = [&](std::size_t w, std::size_t x, std::size_t y, std::size_t z,
                         std::int64_t count) __attribute__((always_inline)) {
    // A space after the end of a sentence is a symbol of its own; the
    // model's spaces end none.
    const std::size_t sx = symbol[x];
    std::size_t sy = symbol[y];
    // y is settled before z, which looks at it: after a sentence's end, the first of two spaces
    // becomes sentenceSpace_ and the second stays space_.
    if (sy == space_ && (flags_[sx] & kEndsSentence)) sy = sentenceSpace_;
    std::size_t sz = symbol[z];
    if (sz == space_ && (flags_[sy] & kEndsSentence)) sz = sentenceSpace_;
    const std::size_t triple = (letter[x] * letters_ + letter[y]) * letters_ + letter[z];
    // True for a word's third character only: exactly two letters stand before z, as where ScoreAs
    // has lettersInWord == 2.
    const bool wordStart = letter[w] == noLetter && letter[x] != noLetter && letter[y] != noLetter;
    const std::uint8_t* pair = &pairs_[(sy * symbols_ + sz) * languages];
    const std::int8_t* next = &triples_[triple * languages];
    const std::int8_t* start = &wordStarts_[(wordStart ? triple : noWordStart) * languages];
    for (std::size_t i = 0; i < (kLanguages ? kLanguages : languages); ++i) {
      cost[i] += count * (pair[i] + next[i] + start[i]);
    }
    const std::uint8_t fx = flags_[sx];
    const std::uint8_t fy = flags_[sy];
    const std::uint8_t fz = flags_[sz];
    // Counts a foreign letter once, at its own place if a Cyrillic one stands before it, else at
    // the next: between two Cyrillic letters it adds 1, not 2.
    const bool foreign = (fz & kForeignLetter) ? (fy & kCyrillicLetter)
                                               : (fy & kForeignLetter) && !(fx & kCyrillicLetter) &&
                                                     (fz & kCyrillicLetter);
    foreignInWords += foreign ? static_cast<std::size_t>(count) : 0;
    if constexpr (kEvidence) {
      // The place just after a word counts too: three Cyrillic letters between spaces take four
      // places.
      if ((fy | fz) & kCyrillicLetter) {
        cyrillicPlaces += static_cast<std::size_t>(count);
        const bool joinedBefore = fy & kJoinsWords;
        const bool joinedAfter = fz & kJoinsWords;
        const std::uint8_t* word =
            &pairs_[((joinedBefore ? space_ : sy) * symbols_ + (joinedAfter ? space_ : sz)) *
                    languages];
        const std::uint8_t* small = &pairs_[((joinedBefore ? space_ : smallOf_[sy]) * symbols_ +
                                             (joinedAfter ? space_ : smallOf_[sz])) *
                                            languages];
        for (std::size_t i = 0; i < (kLanguages ? kLanguages : languages); ++i) {
          cyrillicCost[i] += count * (word[i] + next[i] + start[i]);
          smallCost[i] += count * (small[i] + next[i] + start[i]);
        }
      }
    }
  };
  const std::span<const std::uint8_t> text = windows.text();
  const auto before = [&](std::size_t at, std::size_t back) {
    return at >= back ? std::size_t{text[at - back]} : kBefore;
  };
  // windows() starts at the fourth byte, so no place is scored twice, and a text of up to three
  // bytes is scored wholly here. At the second byte, w and x are kBefore and y is text[0].
  for (std::size_t at = 0; at < std::min(text.size(), ByteWindows::kWidth - 1); ++at) {
    place(before(at, 3), before(at, 2), before(at, 1), text[at], 1);
  }
  const std::span<const std::uint32_t> keys = windows.windows();
  const std::span<const std::uint32_t> counts = windows.counts();
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::uint32_t key = keys[k];
    // The lowest byte is the earliest: 0x64636261 gives w = 0x61 and z = 0x64.
    place(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF, key >> 24, counts[k]);
  }
  // Only letters are counted by symbol: a space counts as either.
  std::array<std::size_t, kMaxSymbols> seen{};
  for (std::size_t byte = 0; byte < 256; ++byte) seen[symbol[byte]] += windows.bytes()[byte];
  StartShifts shifts;
  // StartOf reads the first byte, so an empty text keeps shifts of zero.
  if (!text.empty()) {
    // The start looks at the first three bytes at most.
    std::array<std::uint8_t, 3> head{};
    const std::size_t n = std::min(text.size(), head.size());
    for (std::size_t k = 0; k < n; ++k) head[k] = map[text[k]];
    // Only the n bytes filled are passed, as StartOf goes by the length too.
    shifts = StartOf(std::span(head).first(n), false);
  }
  // Holds spans over the local arrays, so it is good only until this method returns.
  const WordCosts words{cyrillicPlaces, cyrillicCost, smallCost};
  return Summarize(std::span(cost).first(languages), shifts, seen, text.size(), foreignInWords,
                   kEvidence ? &words : nullptr);
}

}  // namespace sorvel
