#pragma once

#include <string>

namespace sorvel::recode {

// Windows-1251 bytes as UTF-8 for a terminal: control characters (but TAB)
// become U+FFFD, so that a garbled line cannot move the cursor or change the
// terminal's state.
std::string Windows1251ToTerminalUtf8(const std::string& bytes);

}  // namespace sorvel::recode
