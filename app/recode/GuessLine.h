// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "CommandLine.h"
#include "guess/TableGuess.h"

namespace sorvel::recode {

// The line of the result that shows best what a table made of the text: the
// first that holds a byte of 0x80 or above, else the first that is not blank.
std::string PreviewLine(const std::string& result);

// One line of --guess for `guess`, whose result is `result`: the name that -t
// accepts, the score, the preview and, where other names give the same
// result, those names; TAB between them.
std::string GuessLine(const Guess& guess, const std::string& result, TextForm form);

}  // namespace sorvel::recode
