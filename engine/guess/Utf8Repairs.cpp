// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/Utf8Repairs.h"

#include <algorithm>

#include "recode/Utf8Repair.h"

namespace sorvel {
namespace {

constexpr std::string_view kRepairPrefix = "utf-8:";
constexpr std::uint8_t kNoCharacter = 0x98;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The length of an open sequence at the end of valid UTF-8 `text`.
std::size_t OpenTail(const std::string& text) {
  std::size_t back = 0;
  // Steps back to the last lead byte, at most four bytes. A tail of E2 82 gives 2, as E2 calls for
  // three bytes; with a third byte the sequence is complete and the result is 0.
  while (back < text.size() && back < 4) {
    const auto byte = static_cast<std::uint8_t>(text[text.size() - 1 - back]);
    ++back;
    if (byte < 0x80) return 0;
    if (byte >= 0xC0) {
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      return back < length ? back : 0;
    }
  }
  return 0;
}

// How many bytes of `input`, UTF-8 text, its first `characters` characters take.
std::size_t BytesOfCharacters(std::span<const std::uint8_t> input, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < input.size(); ++at) {
    // Continuation bytes are passed over, so the loop stops at the lead byte after the last
    // character wanted: one character of D0 9F 21 takes 2 bytes. With too few characters the whole
    // input is returned.
    if ((input[at] & 0xC0) == 0x80) continue;
    if (seen == characters) break;
    ++seen;
  }
  return at;
}

}  // namespace

std::string RepairName(MisreadSet set) { return std::string(kRepairPrefix) + MisreadSetName(set); }

std::optional<MisreadSet> RepairNamed(std::string_view name) {
  for (const MisreadSet set : kMisreadSets) {
    // Compares against the names RepairName makes, so the two stay in step for every set in
    // kMisreadSets.
    if (name == RepairName(set)) return set;
  }
  return std::nullopt;
}

std::optional<std::string> RepairedPrefix(std::span<const std::uint8_t> prefix, bool wholeInput,
                                          MisreadSet set) {
  Utf8Repair repair(set);
  // The buffer is as long as the prefix, which relies on the repair making no more bytes than it
  // is fed.
  std::string result(prefix.size(), '\0');
  const std::size_t made = repair.Feed(prefix, reinterpret_cast<std::uint8_t*>(result.data()));
  result.resize(made);
  // Finish is called only where the text really ends; a prefix may stop in the middle of a
  // sequence, which is no fault. The fault is asked for after this, so it covers the end too.
  if (wholeInput || repair.ended()) repair.Finish();
  if (repair.fault()) return std::nullopt;
  result.resize(result.size() - OpenTail(result));
  // This looks at the result after the open tail is cut, so a prefix whose only character beyond
  // ASCII was cut off gives none.
  const bool changed = std::any_of(result.begin(), result.end(),
                                   [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; });
  if (!changed) return std::nullopt;
  return result;
}

std::string Utf8AsWindows1251(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[at]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    length = std::min(length, utf8.size() - at);
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. For
    // D0 9F that is 0x10, and shifting by 6 and adding 0x1F gives 0x041F, П.
    char32_t character = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
      character = (character << 6) | (static_cast<std::uint8_t>(utf8[at + i]) & 0x3Fu);
    }
    text +=
        static_cast<char>(ByteInSet(MisreadSet::kWindows1251, character).value_or(kNoCharacter));
    at += length;
  }
  return text;
}

void AddUtf8Repairs(std::span<const std::uint8_t> prefix, bool wholeInput,
                    std::vector<Guess>& ranked, const CharModel& model) {
  // Each repair is kept beside its UTF-8 result, by which later sets are compared, and joins
  // `ranked` only when all sets are done.
  std::vector<std::pair<std::string, Guess>> repairs;
  for (const MisreadSet set : kMisreadSets) {
    std::optional<std::string> result = RepairedPrefix(prefix, wholeInput, set);
    if (!result) continue;
    const auto same = std::find_if(repairs.begin(), repairs.end(),
                                   [&](const auto& r) { return r.first == *result; });
    if (same != repairs.end()) {
      // A further set with the same result adds its name alone; `repair` stays the first set that
      // gave it.
      same->second.names.push_back(RepairName(set));
      continue;
    }
    Guess guess;
    guess.names = {RepairName(set)};
    guess.repair = set;
    guess.text = model.Score(Bytes(Utf8AsWindows1251(*result)));
    // Every score weighs the input against random bytes of its length: a
    // table's result is as long as the input, the repair's is shorter, and
    // each input byte beyond its length is 8 bits that the repair explains.
    const std::size_t input = BytesOfCharacters(prefix, result->size());
    // П misread as "Рџ" takes 4 input bytes; where the model reads it as 1 byte, the other 3 add
    // 24 bits. The subtraction is unsigned, so `input` must not be the smaller.
    const double unread = 8.0 * static_cast<double>(input - guess.text.bytes);
    guess.score = guess.text.bits + unread;
    guess.scoreAfterSentence = guess.text.bitsAfterSentence + unread;
    repairs.emplace_back(std::move(*result), std::move(guess));
  }
  for (auto& repair : repairs) {
    const double score = repair.second.score;
    // Goes before the first guess with a lower score, and after those that tie. As a pair may
    // stand behind a lower single, a repair of 45 bits goes before a single of 40 even if a pair
    // of 50 follows it.
    const auto after = std::find_if(ranked.begin(), ranked.end(),
                                    [&](const Guess& other) { return other.score < score; });
    ranked.insert(after, std::move(repair.second));
  }
  // Which results were judged beside the first holds for that one alone.
  if (!ranked.empty() && ranked.front().repair) {
    for (Guess& guess : ranked) guess.unwrittenBesideFirst = false;
  }
}

}  // namespace sorvel
