// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "guess/ByteWindows.h"

namespace sorvel {

// How much a text looks like Russian or Ukrainian in Windows-1251.
struct TextScore {
  // Log-likelihood ratio against random bytes, in bits: positive for text the
  // model expects, about 4 bits per byte for ordinary prose.
  double bits = 0;
  // The same with the text read as following a sentence's end, where a
  // capital is likely: file names, subjects and fields often start so. A
  // letter of another language there, scored as a small one, loses nothing.
  double bitsAfterSentence = 0;
  std::size_t bytes = 0;
  // The bits of the Cyrillic words alone, where a Cyrillic letter stands or
  // has just stood, each word scored as if spaces stood beside it where
  // digits or signs such as _ / ; do, and as in small letters where most
  // letters are capitals: their evidence, whatever is around them; a first
  // word at the text's start as after a space or a sentence's end, whichever
  // reads better. Only where asked for.
  std::optional<double> cyrillicBits;
  std::size_t cyrillicLetters = 0;   // Russian and Ukrainian ones
  std::size_t cyrillicCapitals = 0;  // of those
  std::size_t latinLetters = 0;
  // Cyrillic letters of other languages (ђ ѓ љ њ ќ ћ џ ў ј ѕ, either case).
  std::size_t foreignLetters = 0;
  std::string language;  // the language that scored best: "ru" or "uk"
};

// Most of its Cyrillic letters are capitals: a notice in capitals, not a
// text whose case went wrong.
inline bool InCapitals(const TextScore& score) {
  return 4 * score.cyrillicCapitals >= 3 * score.cyrillicLetters && score.cyrillicLetters > 0;
}

// What to score a text as, and what of it.
struct ScoreParts {
  bool caseless = false;     // every capital read as its small letter
  bool cyrillicBits = true;  // also the evidence of the Cyrillic words
};

// Bigram costs over symbols: each Cyrillic letter (by case), common marks, and
// classes (space, digit, Latin, other, letters of other Cyrillic languages),
// plus what the letter two back adds (a trigram over letters without case),
// and, for a word's third character, what its start two letters back adds;
// one set per language. Made by engine/guess/train_model.py; the build embeds
// the file.
class CharModel {
 public:
  // Throws std::invalid_argument when `blob` is not a model.
  explicit CharModel(std::span<const std::uint8_t> blob);
  static const CharModel& Embedded();

  TextScore Score(std::span<const std::uint8_t> text, ScoreParts parts = {}) const;
  // The same as Score of what `map`, each byte's image, makes of the windows'
  // text: the same score, in fewer steps for a long text.
  TextScore Score(const ByteWindows& windows, const std::array<std::uint8_t, 256>& map,
                  ScoreParts parts = {}) const;

 private:
  template <std::size_t kLanguages, bool kCaseless, bool kEvidence>
  TextScore ScoreAs(std::span<const std::uint8_t> text) const;
  template <std::size_t kLanguages>
  TextScore ScoreWith(std::span<const std::uint8_t> text, ScoreParts parts) const;
  template <std::size_t kLanguages, bool kEvidence>
  TextScore ScoreWindowsAs(const ByteWindows& windows,
                           const std::array<std::uint8_t, 256>& map) const;
  // What a text's start adds to its costs, by language, from its first
  // three bytes; and what they change by where it follows a sentence's end.
  // Also for its Cyrillic words, as they stand and in small letters.
  struct StartShifts {
    std::array<std::int64_t, 8> start{}, all{}, words{}, smallWords{};
  };
  StartShifts StartOf(std::span<const std::uint8_t> text, bool caseless) const;
  // The costs of a text's Cyrillic words by language, as they stand and in
  // small letters, and the places they take.
  struct WordCosts {
    std::size_t places = 0;
    std::span<const std::int64_t> asTheyStand, inSmallLetters;
  };
  // The score from the costs by language of all but the text's start, that
  // start, the symbols seen, the foreign letters and, where asked for, the
  // Cyrillic words' costs.
  TextScore Summarize(std::span<const std::int64_t> cost, const StartShifts& start,
                      std::span<const std::size_t> seen, std::size_t bytes,
                      std::size_t foreignLetters, const WordCosts* words) const;

  std::size_t symbols_ = 0;
  std::uint8_t space_ = 0;
  std::uint8_t sentenceSpace_ = 0;
  std::size_t letters_ = 0;                 // of the trigram, the last one for "no letter"
  std::span<const std::uint8_t> symbolOf_;  // 256 bytes
  std::span<const std::uint8_t> letterOf_;  // 256 bytes
  std::span<const std::uint8_t> flags_;     // one per symbol
  std::span<const std::uint8_t> smallOf_;   // one per symbol
  std::vector<std::string> languages_;
  bool scoresByWindows_ = false;  // Score of ByteWindows can count windows
  // The costs of all languages side by side, [index * languages + language],
  // in eighths of a bit: one cache line serves them all.
  std::vector<std::uint8_t> pairs_;      // index previous * symbols + next
  std::vector<std::int8_t> triples_;     // index (first * letters + second) * letters + next
  std::vector<std::int8_t> wordStarts_;  // as triples, where first starts a word
  // What a text's first symbol costs after a letter, on average over the
  // letters, less what it costs after a space, [symbol * languages +
  // language], in eighths of a bit: for a text that starts inside a word.
  std::vector<std::int16_t> startCorrections_;
};

}  // namespace sorvel
