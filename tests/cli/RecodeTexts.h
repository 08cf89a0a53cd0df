// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The table most runs use, as "tab.txt": a to b, b to c, x to y.
inline const std::string kSampleTable = "3 sample\r\nab\r\nbc\r\nxy\r\n";

// The warning of a byte 26 at `offset` of `input`.
inline std::string CutWarning(const std::string& input, int offset) {
  return "sorvel-recode: " + input + ": warning: byte 26 (Ctrl+Z) at offset " +
         std::to_string(offset) + " ends the input; nothing after it is converted\n";
}
