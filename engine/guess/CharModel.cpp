// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/CharModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "guess/ModelBlob.h"
#include "guess/ModelFlags.h"

namespace sorvel {
namespace {

using namespace model_flags;

constexpr std::size_t kHeader = 12;

// How often a text is taken to start where a word does; otherwise it starts
// inside one, as a piece cut from a longer text does. Chosen on the
// development texts (bench/guess_development.py): below 0.9 a word's end at
// the start ("а copyright" in KOI8-R) reads right more often; below 0.75 a
// capital that starts a file name ("Отчет_2024.doc") would no longer lead a
// sign there by the margin.
constexpr double kStartsAtAWord = 0.75;

// A text reads as its best language's, and better where another language
// reads it about as well: its chance counts at this share, as Russian and
// Ukrainian share much of their words and signs. On the development texts
// (bench/guess_development.py) a quarter to a whole read about as well; at a
// whole, a lone letter among Latin text ("с Linux " in KOI8-R) loses to a
// quote, which both languages read alike.
constexpr double kOtherLanguageShare = 0.5;

// The cost in bits of a text by the costs each language gives it.
double InEitherLanguage(std::span<const double> costs) {
  const auto best = std::min_element(costs.begin(), costs.end());
  double chance = 1;
  for (auto cost = costs.begin(); cost != costs.end(); ++cost) {
    if (cost != best) chance += kOtherLanguageShare * std::exp2(*best - *cost);
  }
  return *best - std::log2(chance);
}

}  // namespace

CharModel::CharModel(std::span<const std::uint8_t> blob) {
  const auto fail = [] { throw std::invalid_argument("not a character model"); };
  if (blob.size() < kHeader || blob[0] != 'S' || blob[1] != 'G' || blob[2] != 'M' ||
      blob[3] != '6') {
    fail();
  }
  symbols_ = blob[4];
  const std::size_t languages = blob[5];
  space_ = blob[6];
  sentenceSpace_ = blob[7];
  letters_ = blob[8];
  if (symbols_ == 0 || symbols_ > kMaxSymbols || languages == 0 || languages > kMaxLanguages ||
      space_ >= symbols_ || sentenceSpace_ >= symbols_ || letters_ == 0) {
    fail();
  }
  const std::size_t pairs = symbols_ * symbols_;
  const std::size_t triples = letters_ * letters_ * letters_;
  const std::size_t tables = kHeader + 512 + 2 * symbols_;
  if (blob.size() != tables + languages * (2 + pairs + symbols_ + 2 * triples)) fail();
  symbolOf_ = blob.subspan(kHeader, 256);
  letterOf_ = blob.subspan(kHeader + 256, 256);
  for (std::size_t b = 0; b < 256; ++b) {
    if (symbolOf_[b] >= symbols_ || letterOf_[b] >= letters_) fail();
  }
  flags_ = blob.subspan(kHeader + 512, symbols_);
  smallOf_ = blob.subspan(kHeader + 512 + symbols_, symbols_);
  // What a place scores depends on the bytes up to three before it, so long
  // as the space a text starts after, and the one after a sentence, are
  // nothing else.
  const std::uint8_t spaceFlags = flags_[space_] | flags_[sentenceSpace_];
  scoresByWindows_ =
      !(spaceFlags & (kEndsSentence | kCyrillicLetter | kLatinLetter | kForeignLetter));
  for (const std::uint8_t small : smallOf_) {
    if (small >= symbols_) fail();
  }
  pairs_.resize(pairs * languages);
  triples_.resize(triples * languages);
  wordStarts_.resize((triples + 1) * languages);  // and a row of zeros
  std::size_t at = tables;
  for (std::size_t language = 0; language < languages; ++language) {
    languages_.emplace_back(blob.begin() + at, blob.begin() + at + 2);
    at += 2;
    for (std::size_t i = 0; i < pairs; ++i) pairs_[i * languages + language] = blob[at + i];
    at += pairs;
    startCorrections_.resize(symbols_ * languages);
    for (std::size_t j = 0; j < symbols_; ++j) {
      const int afterSpace = pairs_[(space_ * symbols_ + j) * languages + language];
      startCorrections_[j * languages + language] =
          static_cast<std::int16_t>(blob[at + j] - afterSpace);
    }
    at += symbols_;
    for (std::size_t i = 0; i < triples; ++i) {
      triples_[i * languages + language] = static_cast<std::int8_t>(blob[at + i]);
      wordStarts_[i * languages + language] = static_cast<std::int8_t>(blob[at + triples + i]);
    }
    at += 2 * triples;
  }
}

const CharModel& CharModel::Embedded() {
  static const CharModel model(EmbeddedModelBlob());
  return model;
}

TextScore CharModel::Score(std::span<const std::uint8_t> text, ScoreParts parts) const {
  return languages_.size() == 2 ? ScoreWith<2>(text, parts) : ScoreWith<0>(text, parts);
}

template <std::size_t kLanguages>
TextScore CharModel::ScoreWith(std::span<const std::uint8_t> text, ScoreParts parts) const {
  if (parts.caseless) {
    return parts.cyrillicBits ? ScoreAs<kLanguages, true, true>(text)
                              : ScoreAs<kLanguages, true, false>(text);
  }
  return parts.cyrillicBits ? ScoreAs<kLanguages, false, true>(text)
                            : ScoreAs<kLanguages, false, false>(text);
}

// kLanguages: how many languages the model has, or 0 for as many as it says.
template <std::size_t kLanguages, bool kCaseless, bool kEvidence>
TextScore CharModel::ScoreAs(std::span<const std::uint8_t> text) const {
  constexpr std::size_t kSlots = kLanguages ? kLanguages : kMaxLanguages;
  const std::size_t languages = kLanguages ? kLanguages : languages_.size();
  std::array<std::int64_t, kSlots> cost{};
  std::array<std::int64_t, kSlots> cyrillicCost{};
  std::array<std::int64_t, kSlots> smallCost{};  // the same in small letters
  const StartShifts shifts = text.empty() ? StartShifts{} : StartOf(text, kCaseless);
  std::array<std::size_t, kMaxSymbols> seen{};
  std::size_t cyrillicPlaces = 0;
  std::size_t previous = space_;  // a text starts as after a space
  const std::size_t noLetter = letters_ - 1;
  const std::size_t noWordStart = letters_ * letters_ * letters_;  // a row of zeros
  std::size_t last = noLetter;                                     // the letter before
  std::size_t letters = noLetter * letters_ + last;  // the two letters before, as one index
  std::size_t lettersInWord = 0;                     // since the last byte that is no letter
  // Letters of other languages that stand beside a Russian or Ukrainian one,
  // inside a word: bytes that a table sets among signs and box drawing are
  // no such letters.
  std::size_t foreignInWords = 0;
  bool foreignBefore = false;  // the byte before is such a letter, not yet counted
  std::uint8_t previousFlags = 0;
  for (const std::uint8_t byte : text) {
    std::size_t symbol = symbolOf_[byte];
    if (symbol == space_ && (flags_[previous] & kEndsSentence)) symbol = sentenceSpace_;
    ++seen[symbol];
    if (flags_[symbol] & kForeignLetter) {
      const bool besideALetter = previousFlags & kCyrillicLetter;
      foreignInWords += besideALetter;
      foreignBefore = !besideALetter;
    } else {
      foreignInWords += foreignBefore && (flags_[symbol] & kCyrillicLetter);
      foreignBefore = false;
    }
    previousFlags = flags_[symbol];
    const std::size_t scored = kCaseless ? smallOf_[symbol] : symbol;
    const std::size_t letter = letterOf_[byte];
    const std::size_t triple = letters * letters_ + letter;
    const std::uint8_t* pair = &pairs_[(previous * symbols_ + scored) * languages];
    const std::int8_t* next = &triples_[triple * languages];
    const std::int8_t* start =
        &wordStarts_[(lettersInWord == 2 ? triple : noWordStart) * languages];
    for (std::size_t i = 0; i < (kLanguages ? kLanguages : languages); ++i) {
      cost[i] += pair[i] + next[i] + start[i];
    }
    if constexpr (kEvidence) {
      // A Cyrillic word is scored on its own as well: its first letter as
      // after a space, and its end as before one, where digits or signs such
      // as _ / ; stand beside it.
      if ((flags_[symbol] | flags_[previous]) & kCyrillicLetter) {
        ++cyrillicPlaces;
        const bool joinedBefore = flags_[previous] & kJoinsWords;
        const bool joinedAfter = flags_[scored] & kJoinsWords;
        const std::uint8_t* word = &pairs_[((joinedBefore ? space_ : previous) * symbols_ +
                                            (joinedAfter ? space_ : scored)) *
                                           languages];
        const std::uint8_t* small =
            &pairs_[((joinedBefore ? space_ : smallOf_[previous]) * symbols_ +
                     (joinedAfter ? space_ : smallOf_[scored])) *
                    languages];
        for (std::size_t i = 0; i < (kLanguages ? kLanguages : languages); ++i) {
          cyrillicCost[i] += word[i] + next[i] + start[i];
          smallCost[i] += small[i] + next[i] + start[i];
        }
      }
    }
    lettersInWord = letter == noLetter ? 0 : lettersInWord + 1;
    letters = last * letters_ + letter;
    last = letter;
    previous = scored;
  }
  const WordCosts words{cyrillicPlaces, cyrillicCost, smallCost};
  return Summarize(std::span(cost).first(languages), shifts, seen, text.size(), foreignInWords,
                   kEvidence ? &words : nullptr);
}

// Nothing before a text is known. The loop scores it as starting where a
// word does: its first symbol as after a space, its first letters as a word's
// start. Or it starts inside a word, as a piece cut from a longer text does:
// its first symbol as after a letter, and the letters before it, unknown, add
// nothing to the trigram's or the word start's costs. Its cost is that of
// either story, by how likely each is; the evidence of its Cyrillic words
// keeps the first story. Read as following a sentence's end, it starts where
// a word does, its first symbol after that sentence's space.
CharModel::StartShifts CharModel::StartOf(std::span<const std::uint8_t> text, bool caseless) const {
  static_assert(std::tuple_size_v<decltype(StartShifts::all)> == kMaxLanguages);
  const std::size_t languages = languages_.size();
  const std::size_t first = symbolOf_[text.front()];
  const std::size_t scored = caseless ? smallOf_[first] : first;
  const std::int16_t* correction = &startCorrections_[scored * languages];
  const std::size_t noLetter = letters_ - 1;
  std::array<std::size_t, 3> at{noLetter, noLetter, noLetter};
  for (std::size_t k = 0; k < at.size() && k < text.size(); ++k) at[k] = letterOf_[text[k]];
  const std::size_t firstTriple = (noLetter * letters_ + noLetter) * letters_ + at[0];
  const std::size_t secondTriple = (noLetter * letters_ + at[0]) * letters_ + at[1];
  const std::size_t thirdTriple = (at[0] * letters_ + at[1]) * letters_ + at[2];
  const bool wordStart = at[0] != noLetter && at[1] != noLetter && text.size() > 2;
  const auto shift = [&](std::size_t symbol, std::size_t i) {
    return std::int64_t{pairs_[(sentenceSpace_ * symbols_ + symbol) * languages + i]} -
           std::int64_t{pairs_[(space_ * symbols_ + symbol) * languages + i]};
  };
  const bool firstIsCyrillic = flags_[first] & kCyrillicLetter;
  // A letter of another language may be a capital: scored as a small one,
  // it must not lose for standing where a capital is likely.
  const bool firstIsForeign = flags_[first] & kForeignLetter;
  StartShifts shifts;
  for (std::size_t i = 0; i < languages; ++i) {
    int anywhere = correction[i] - triples_[firstTriple * languages + i];
    if (text.size() > 1) anywhere -= triples_[secondTriple * languages + i];
    if (wordStart) anywhere -= wordStarts_[thirdTriple * languages + i];
    shifts.start[i] = std::lround(
        -8.0 * std::log2(kStartsAtAWord + (1 - kStartsAtAWord) * std::exp2(-anywhere / 8.0)));
    shifts.all[i] = shift(scored, i) - shifts.start[i];
    if (firstIsForeign) shifts.all[i] = std::min<std::int64_t>(shifts.all[i], 0);
    if (firstIsCyrillic) {
      shifts.words[i] = shift(scored, i);
      shifts.smallWords[i] = shift(smallOf_[scored], i);
    }
  }
  return shifts;
}

TextScore CharModel::Summarize(std::span<const std::int64_t> cost, const StartShifts& start,
                               std::span<const std::size_t> seen, std::size_t bytes,
                               std::size_t foreignLetters, const WordCosts* words) const {
  TextScore score;
  score.bytes = bytes;
  score.foreignLetters = foreignLetters;
  for (std::size_t symbol = 0; symbol < symbols_; ++symbol) {
    score.cyrillicLetters += (flags_[symbol] & kCyrillicLetter) ? seen[symbol] : 0;
    if ((flags_[symbol] & kCyrillicLetter) && smallOf_[symbol] != symbol) {
      score.cyrillicCapitals += seen[symbol];
    }
    score.latinLetters += (flags_[symbol] & kLatinLetter) ? seen[symbol] : 0;
  }
  // The text's cost in bits by language, and as following a sentence's end.
  std::array<double, kMaxLanguages> plain{};
  std::array<double, kMaxLanguages> afterSentence{};
  std::size_t best = 0;
  for (std::size_t i = 0; i < cost.size(); ++i) {
    plain[i] = static_cast<double>(cost[i] + start.start[i]) / 8.0;
    afterSentence[i] = plain[i] + static_cast<double>(start.all[i]) / 8.0;
    if (plain[i] < plain[best]) best = i;
  }
  score.language = languages_[best];
  const double randomBits = 8.0 * static_cast<double>(bytes);
  score.bits = randomBits - InEitherLanguage(std::span(plain).first(cost.size()));
  score.bitsAfterSentence =
      randomBits - InEitherLanguage(std::span(afterSentence).first(cost.size()));
  if (words) {
    // Words in capitals are scored as in small letters: a notice in capitals
    // is no less Russian for it.
    const bool capitals = InCapitals(score);
    const std::int64_t wordsCost = (capitals ? words->inSmallLetters : words->asTheyStand)[best];
    const std::int64_t shift = (capitals ? start.smallWords : start.words)[best];
    score.cyrillicBits = 8.0 * static_cast<double>(words->places) -
                         static_cast<double>(wordsCost + std::min<std::int64_t>(shift, 0)) / 8.0;
  }
  return score;
}

}  // namespace sorvel
