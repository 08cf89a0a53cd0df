// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion larger than every buffer, against the mapping by its definition.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "RecodeTexts.h"
#include "TableBuilder.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using namespace std::string_literals;

TEST(RecodeCommandStreaming, InputLargerThanEveryBufferMatchesTheDefinition) {
  TempDir dir;
  // 'e' expands to four bytes: output blocks are cut on input pieces.
  WriteFileBytes("tab.txt", "6\r\nab\r\nba\r\nee\r\neE\r\ne\xff\r\ne\x00\r\n"s);
  sorvel::SubstitutionTable table;
  FillTable(table, {{'a', 'b'}, {'b', 'a'}, {'e', 'e'}, {'e', 'E'}, {'e', 0xff}, {'e', 0}});
  std::mt19937 random(7);
  std::string text((9 << 20) + 3, '\0');
  for (char& c : text) {
    c = static_cast<char>(random() % 256);
    if (c == '\x1a') c = 'e';
  }
  WriteFileBytes("big.bin", text);
  const ToolResult viaStdin = RunTool({}, text);
  EXPECT_EQ(viaStdin.status, 0);
  const std::string expected = ScanWholeTable(table, text);
  EXPECT_TRUE(viaStdin.out == expected) << "standard input output differs";
  const ToolResult viaFile = RunTool({"-o", "big.out", "big.bin"});
  EXPECT_EQ(viaFile.status, 0);
  EXPECT_TRUE(ReadFileBytes("big.out") == expected) << "file output differs";
  // The same bytes split over three inputs, the byte 26 late in the last one.
  WriteFileBytes("a.bin", text.substr(0, 1000));
  WriteFileBytes("b.bin", text.substr(1000, 3 << 20));
  WriteFileBytes("c.bin", text.substr(1000 + (3 << 20)) + "\x1a" + "tail");
  const ToolResult viaThree = RunTool({"-o", "three.out", "a.bin", "b.bin", "c.bin"});
  EXPECT_EQ(viaThree.status, 0);
  EXPECT_EQ(viaThree.err, CutWarning("c.bin", static_cast<int>(text.size() - 1000 - (3 << 20))));
  EXPECT_TRUE(ReadFileBytes("three.out") == expected) << "output of three inputs differs";
}

}  // namespace
