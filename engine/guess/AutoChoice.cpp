#include "guess/AutoChoice.h"

namespace sorvel {

AutoChoice ChooseAutomatically(const std::vector<Guess>& ranked) {
  if (ranked.empty()) return {std::nullopt, "no candidate"};
  const Guess& best = ranked.front();
  const TextScore& text = best.text;
  const std::size_t letters = text.cyrillicLetters + text.latinLetters;
  if (text.bytes == 0) return {std::nullopt, "the input is empty"};
  if (letters == 0 || static_cast<double>(text.cyrillicLetters) <
                          kAutoMinCyrillicShare * static_cast<double>(letters)) {
    return {std::nullopt, "no result is Cyrillic text"};
  }
  if (text.bits < kAutoMinBitsPerByte * static_cast<double>(text.bytes)) {
    return {std::nullopt, "no result reads as Russian or Ukrainian text"};
  }
  if (ranked.size() > 1 && best.score - ranked[1].score < kAutoMinMarginBits) {
    return {std::nullopt, "\"" + best.names.front() + "\" and \"" + ranked[1].names.front() +
                              "\" read about equally well"};
  }
  return {0, {}};
}

}  // namespace sorvel
