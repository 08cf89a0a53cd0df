#include "guess/CharModel.h"

#include <array>
#include <stdexcept>

#include "guess/ModelBlob.h"

namespace sorvel {
namespace {

// Flags of a symbol, as train_model.py writes them.
constexpr std::uint8_t kEndsSentence = 1;
constexpr std::uint8_t kCyrillicLetter = 2;
constexpr std::uint8_t kLatinLetter = 4;

constexpr std::size_t kHeader = 12;
constexpr std::size_t kMaxSymbols = 255;
constexpr std::size_t kMaxLanguages = 8;

}  // namespace

CharModel::CharModel(std::span<const std::uint8_t> blob) {
  const auto fail = [] { throw std::invalid_argument("not a character model"); };
  if (blob.size() < kHeader || blob[0] != 'S' || blob[1] != 'G' || blob[2] != 'M' ||
      blob[3] != '4') {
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
  if (blob.size() != kHeader + 512 + symbols_ + languages * (2 + pairs + 2 * triples)) fail();
  symbolOf_ = blob.subspan(kHeader, 256);
  letterOf_ = blob.subspan(kHeader + 256, 256);
  for (std::size_t b = 0; b < 256; ++b) {
    if (symbolOf_[b] >= symbols_ || letterOf_[b] >= letters_) fail();
  }
  flags_ = blob.subspan(kHeader + 512, symbols_);
  std::size_t at = kHeader + 512 + symbols_;
  for (std::size_t i = 0; i < languages; ++i) {
    languages_.push_back({std::string(blob.begin() + at, blob.begin() + at + 2),
                          blob.subspan(at + 2, pairs), blob.subspan(at + 2 + pairs, triples),
                          blob.subspan(at + 2 + pairs + triples, triples)});
    at += 2 + pairs + 2 * triples;
  }
}

const CharModel& CharModel::Embedded() {
  static const CharModel model(EmbeddedModelBlob());
  return model;
}

TextScore CharModel::Score(std::span<const std::uint8_t> text) const {
  TextScore score;
  score.bytes = text.size();
  std::array<std::int64_t, kMaxLanguages> cost{};
  const std::size_t languages = languages_.size();
  std::size_t previous = space_;  // a text starts as after a space
  const std::size_t noLetter = letters_ - 1;
  std::size_t letters = noLetter * letters_ + noLetter;  // the two letters before, as one index
  std::size_t lettersInWord = 0;                         // since the last byte that is no letter
  for (const std::uint8_t byte : text) {
    std::size_t symbol = symbolOf_[byte];
    if (symbol == space_ && (flags_[previous] & kEndsSentence)) symbol = sentenceSpace_;
    const std::size_t pair = previous * symbols_ + symbol;
    const std::size_t triple = letters * letters_ + letterOf_[byte];
    const bool wordStart = lettersInWord == 2;
    for (std::size_t i = 0; i < languages; ++i) {
      cost[i] +=
          languages_[i].pairs[pair] + static_cast<std::int8_t>(languages_[i].triples[triple]);
      if (wordStart) cost[i] += static_cast<std::int8_t>(languages_[i].wordStarts[triple]);
    }
    lettersInWord = letterOf_[byte] == noLetter ? 0 : lettersInWord + 1;
    letters = triple % (letters_ * letters_);
    score.cyrillicLetters += (flags_[symbol] & kCyrillicLetter) != 0;
    score.latinLetters += (flags_[symbol] & kLatinLetter) != 0;
    previous = symbol;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < languages; ++i) {
    if (cost[i] < cost[best]) best = i;
  }
  score.language = languages_[best].name;
  score.bits = 8.0 * static_cast<double>(text.size()) - static_cast<double>(cost[best]) / 8.0;
  return score;
}

}  // namespace sorvel
