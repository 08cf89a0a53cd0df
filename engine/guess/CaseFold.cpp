// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/CaseFold.h"

#include <array>

#include "charset/Windows1251.h"

namespace sorvel {
namespace {

// Folds the case of Windows-1251 bytes by way of Unicode: each byte's character is made small,
// then the code page is searched for the byte that holds the result. The 256 answers are worked
// out once, at the first lookup, and two texts are compared byte by byte through them.
char16_t SmallLetter(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);  // А-Я
  // These small letters lie further off: Ё, 0x0401, becomes 0x0451.
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);  // Ѐ-Џ
  if (c == 0x0490) return 0x0491;                                          // Ґ
  return c;
}

std::array<std::uint8_t, 256> SmallLetterBytes() {
  std::array<std::uint8_t, 256> small{};
  for (std::size_t b = 0; b < 256; ++b) {
    // Stays where no byte holds the wanted character.
    small[b] = static_cast<std::uint8_t>(b);
    const char16_t wanted = SmallLetter(Windows1251Character(static_cast<std::uint8_t>(b)));
    for (std::size_t s = 0; s < 256; ++s) {
      if (Windows1251Character(static_cast<std::uint8_t>(s)) == wanted) {
        small[b] = static_cast<std::uint8_t>(s);
        break;
      }
    }
  }
  return small;
}

}  // namespace

std::uint8_t SmallLetterByte(std::uint8_t byte) {
  static const std::array<std::uint8_t, 256> small = SmallLetterBytes();
  return small[byte];
}

bool SameButForCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && SmallLetterByte(static_cast<std::uint8_t>(a[i])) !=
                            SmallLetterByte(static_cast<std::uint8_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace sorvel
