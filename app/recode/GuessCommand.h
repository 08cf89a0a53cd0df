#pragma once

#include "CommandLine.h"

namespace sorvel::recode {

// --guess: every installed table, no table and the -t tables (and with
// --depth 2 every pair) tried on the INPUTs; the candidates best first, one a
// line: NAME, SCORE and the first line of the result, TAB between them.
int RunGuess(const Options& options);

// --auto: converts with the best candidate and names it on standard error;
// when it is not clearly the one, refuses with status 1 and writes nothing.
int RunAuto(const Options& options);

}  // namespace sorvel::recode
