// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Windows1251.h"

namespace {

using namespace std::string_literals;

// Checks the conversion between Windows-1251 bytes and Unicode in both directions, and the change
// between CR LF in the editor's bytes and a single line feed in plain text.
TEST(Windows1251, EveryByteGoesThereAndBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const QString text = Windows1251ToUnicode(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0xC0], QChar(0x0410));  // А
  EXPECT_EQ(text[0xFF], QChar(0x044F));  // я
  EXPECT_EQ(text[0xA8], QChar(0x0401));  // Ё
  // Windows-1251 assigns no character to 0x98; mapping it to the same code point keeps the round
  // trip complete.
  EXPECT_EQ(text[0x98], QChar(0x0098));
  EXPECT_EQ(text[0xA0], QChar(0x00A0));
  EXPECT_EQ(UnicodeToWindows1251(text), all);
}

TEST(Windows1251, CharactersOutsideTheSetBecomeQuestionMarks) {
  // The emoji is two UTF-16 units but becomes a single question mark; the other one stands for
  // "ü".
  EXPECT_EQ(UnicodeToWindows1251(QString::fromUtf8("a€ü😀b")), "a\x88??b");
}

TEST(Windows1251, EditorTextHasCrLfBetweenLines) {
  EXPECT_EQ(EditorBytesToPlainText("A\r\nB\r\n"), QStringLiteral("A\nB\n"));
  const auto editorBytes = [](const QString& text) {
    // Starts with a byte of its own, to show that the function appends and does not overwrite.
    std::string bytes = "x";
    AppendEditorBytes(text, bytes);
    return bytes;
  };
  EXPECT_EQ(editorBytes(QStringLiteral("A\nB")), "xA\r\nB") << "appended";
  EXPECT_EQ(editorBytes(QString::fromUtf8("A\u2029B\u2028C\u00a0")), "xA\r\nB\r\nC\xa0");
}

}  // namespace
