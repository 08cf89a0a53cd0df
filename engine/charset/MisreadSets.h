// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace sorvel {

// The 8-bit sets in which UTF-8 text is often read by mistake and then saved
// as UTF-8 again.
enum class MisreadSet { kWindows1251, kKoi8R, kCp866, kLatin1 };

inline constexpr MisreadSet kMisreadSets[] = {MisreadSet::kWindows1251, MisreadSet::kKoi8R,
                                              MisreadSet::kCp866, MisreadSet::kLatin1};

// As the ready-made tables name sets: "cp1251", "koi8-r", "cp866", "latin-1".
const char* MisreadSetName(MisreadSet set);

// The byte of `set` that stands for `character`; none where the set lacks it.
// Windows-1251's 0x98 stands for U+0098. Latin-1 takes the characters that
// Windows-1252 gives 0x80..0x9F as well as the controls ISO-8859-1 gives them:
// a text read as "Latin-1" was mostly read as Windows-1252.
std::optional<std::uint8_t> ByteInSet(MisreadSet set, char32_t character);

// The same as a table for loops: the byte of each character below its size,
// 0 for none (U+0000 is byte 0 in every set).
std::span<const std::uint8_t> BytesOfCharacters(MisreadSet set);

}  // namespace sorvel
