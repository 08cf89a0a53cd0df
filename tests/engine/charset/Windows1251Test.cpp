// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "Charsets.h"
#include "charset/Windows1251.h"

namespace sorvel {
namespace {

// Every byte against glibc's CP1251; a byte it has no character for stands
// for itself, and 0x98 is the only such byte.
TEST(Windows1251Table, EveryByteIsTheCharacterOfTheSystemsCp1251) {
  std::vector<int> withoutCharacter;
  for (int b = 0; b < 256; ++b) {
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    const std::optional<char32_t> expected = CharacterOfByte(byte, "CP1251");
    if (!expected) withoutCharacter.push_back(b);
    EXPECT_EQ(static_cast<char32_t>(Windows1251Character(byte)), expected.value_or(char32_t(b)))
        << "byte 0x" << std::hex << b;
  }
  EXPECT_EQ(withoutCharacter, std::vector<int>{0x98});
}

}  // namespace
}  // namespace sorvel
