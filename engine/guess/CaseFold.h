// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvel {

// The Windows-1251 byte of the small letter of `byte`'s character: the byte
// itself where that is no capital.
std::uint8_t SmallLetterByte(std::uint8_t byte);

// True when the two texts are the same but for the case of their letters.
bool SameButForCase(std::string_view a, std::string_view b);

}  // namespace sorvel
