#pragma once

#include <optional>
#include <string>
#include <vector>

#include "guess/TableGuess.h"

namespace sorvel {

// The best candidate is taken only when it is clearly better than the second:
// this many bits, a likelihood 2^16 times higher.
inline constexpr double kAutoMinMarginBits = 16.0;
// ... and clearly Cyrillic text: at least this many bits per byte above random
// bytes (prose scores about 4; Latin text through no table about 1.5) ...
inline constexpr double kAutoMinBitsPerByte = 2.0;
// ... and at least this share of its letters Cyrillic.
inline constexpr double kAutoMinCyrillicShare = 0.5;

struct AutoChoice {
  std::optional<std::size_t> guess;  // index into the ranked guesses
  std::string refusal;               // why not, when there is none
};

AutoChoice ChooseAutomatically(const std::vector<Guess>& ranked);

}  // namespace sorvel
