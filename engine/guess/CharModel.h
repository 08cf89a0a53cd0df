#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sorvel {

// How much a text looks like Russian or Ukrainian in Windows-1251.
struct TextScore {
  // Log-likelihood ratio against random bytes, in bits: positive for text the
  // model expects, about 4 bits per byte for ordinary prose.
  double bits = 0;
  std::size_t bytes = 0;
  std::size_t cyrillicLetters = 0;
  std::size_t latinLetters = 0;
  std::string language;  // the language that scored best: "ru" or "uk"
};

// Bigram costs over symbols: each Cyrillic letter (by case), common marks, and
// classes (space, digit, Latin, other), plus what the letter two back adds
// (a trigram over letters without case), and, for a word's third character,
// what its start two letters back adds; one set per language. Made by
// engine/guess/train_model.py; the build embeds the file.
class CharModel {
 public:
  // Throws std::invalid_argument when `blob` is not a model.
  explicit CharModel(std::span<const std::uint8_t> blob);
  static const CharModel& Embedded();

  TextScore Score(std::span<const std::uint8_t> text) const;

 private:
  struct Language {
    std::string name;
    std::span<const std::uint8_t> pairs;    // [previous * symbols + next], eighths of a bit
    std::span<const std::uint8_t> triples;  // signed, [(first * letters + second) * letters + next]
    std::span<const std::uint8_t> wordStarts;  // signed, as triples, where first starts a word
  };
  std::size_t symbols_ = 0;
  std::uint8_t space_ = 0;
  std::uint8_t sentenceSpace_ = 0;
  std::size_t letters_ = 0;                 // of the trigram, the last one for "no letter"
  std::span<const std::uint8_t> symbolOf_;  // 256 bytes
  std::span<const std::uint8_t> letterOf_;  // 256 bytes
  std::span<const std::uint8_t> flags_;     // one per symbol
  std::vector<Language> languages_;
};

}  // namespace sorvel
