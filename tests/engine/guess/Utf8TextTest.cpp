// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "guess/Utf8Text.h"

namespace sorvel {
namespace {

// Runs a table of byte strings through IsUtf8Text and compares each verdict with the expected one.
// Valid multi-byte characters are needed for a yes: plain ASCII gives false, and so does a
// malformed sequence or a byte 0.
TEST(Utf8Text, TellsUtf8TextFromOtherBytes) {
  const struct {
    const char* what;
    std::string bytes;
    // True when the bytes are the entire input. D0 9F D1 ends inside a character: that is false
    // for a whole input, but true for a partial read, where the rest may follow.
    bool whole;
    bool utf8;
  } cases[] = {
      {"Russian", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, world\r\n", true, true},
      {"three and four bytes", "\xE2\x82\xAC \xF0\x9F\x98\x80", true, true},
      {"ASCII alone", "Hello, world\n", true, false},
      {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", true, false},
      {"a lone continuation byte", "a\x80z", true, false},
      {"an overlong form", "\xC0\xAF", true, false},
      {"an overlong three-byte form", "\xE0\x80\xAF", true, false},
      {"a surrogate", "\xED\xA0\x80", true, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", true, false},
      {"a byte 0", std::string("\xD0\x9F\0", 3), true, false},
      {"cut at the end of the whole input", "\xD0\x9F\xD1", true, false},
      {"cut at the end of what was read", "\xD0\x9F\xD1", false, true},
      {"cut before any whole character", "ab\xD1", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUtf8Text({reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()},
                         c.whole),
              c.utf8)
        << c.what;
  }
}

}  // namespace
}  // namespace sorvel
