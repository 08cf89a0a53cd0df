// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sorvel::recode {

// Windows-1251 bytes as UTF-8 for a terminal: control characters (but TAB)
// become U+FFFD, so that a garbled line cannot move the cursor or change the
// terminal's state.
std::string Windows1251ToTerminalUtf8(const std::string& bytes);

// Each byte for the eye, in UTF-8: a control byte as ^X (^? for DEL), a byte
// without a printable character as \xNN.
std::string Windows1251ToReadableUtf8(const std::string& bytes);

// The same where the terminal is not UTF-8: a byte that the locale prints
// stays as it is.
std::string ReadableBytes(const std::string& bytes);

}  // namespace sorvel::recode
