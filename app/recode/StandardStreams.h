// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sorvel::recode {

// "standard output", as messages name it.
std::string StandardOutputName();

// A standard stream that was closed when the program started is reported, not
// read or written as the /dev/null that holds its place; throws FileFailure.
void RefuseClosedStandardStream(int fd, const std::string& name);
void RefuseClosedStandardOutput();

// Writes `text` to standard output; throws FileFailure when that fails.
void WriteStandardOutput(const std::string& text);

}  // namespace sorvel::recode
