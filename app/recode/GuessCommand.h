// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandLine.h"

namespace sorvel::recode {

// --guess: every installed table but those into UTF-8, no table and the -t
// tables (and with --depth 2 every pair) tried on the INPUTs; the candidates
// best first, one a line (see GuessLine). No table to try is a failure.
int RunGuess(const Options& options);

// --auto: converts with the best candidate (then into UTF-8 with --to-utf8)
// and names the chain used on standard error; when the best is not clearly
// the one, refuses with status 1 and writes nothing.
int RunAuto(const Options& options);

}  // namespace sorvel::recode
