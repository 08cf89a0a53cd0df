// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "guess/TableGuess.h"

namespace sorvel {

// The best candidate is taken only when it leads every other by
// kAutoMinMarginBits, as the results stand or with each read as following a
// sentence's end (Lead, LeadAfterSentence), and is clearly Russian or
// Ukrainian text: its Cyrillic words (a letter and what follows it) score at
// least this many bits per Cyrillic letter above random bytes (prose scores
// about 5, a garbled reading below 0), whatever Latin text, digits or marks
// stand around them ...
inline constexpr double kAutoMinBitsPerCyrillicLetter = 2.0;
// ... and at least this many bits in all (a few bytes of other scripts or of
// a program, read through a table, reach 14 more often) ...
inline constexpr double kAutoMinCyrillicBits = 16.0;
// ... and it has hardly any letters of other Cyrillic languages: at most this
// share of its Cyrillic letters.
inline constexpr double kAutoMaxForeignShare = 0.01;

struct AutoChoice {
  std::optional<std::size_t> guess;  // index into the ranked guesses
  std::string refusal;               // why not, when there is none
};

AutoChoice ChooseAutomatically(const std::vector<Guess>& ranked);

// The same for an input whose start is `prefix`: UTF-8 text is refused unless
// the repair of text that was read in an 8-bit set is chosen.
AutoChoice ChooseAutomatically(std::span<const std::uint8_t> prefix, bool wholeInput,
                               const std::vector<Guess>& ranked);

}  // namespace sorvel
