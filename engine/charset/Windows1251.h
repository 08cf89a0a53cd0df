// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace sorvel {

// The character of every Windows-1251 byte. 0x98 has none and stands for
// itself (U+0098), so that every byte is shown and written back as it was.
extern const std::array<char16_t, 256> kWindows1251Characters;

inline char16_t Windows1251Character(std::uint8_t byte) { return kWindows1251Characters[byte]; }

}  // namespace sorvel
