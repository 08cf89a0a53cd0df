// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "AutoConversions.h"
#include "CaseTable.h"
#include "Charsets.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

const char* const kRussian =
    "Широкая электрификация южных губерний даст мощный толчок подъёму.\r\n";
const char* const kUkrainian = "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!\r\n";

std::string Repeated(const std::string& text, std::size_t size) {
  std::string out;
  while (out.size() < size) out += text;
  return out;
}

std::string Converting(const std::string& table) {
  return "sorvel-recode: converting with " +
         (table == "-" ? std::string("no table (\"-\")") : "\"" + table + "\"") + "\n";
}

using AutoCommand = InTempDir;

// The conversions of the engine's test: Cyrillic words among other text and
// text in capitals, each with its table, written as the engine said.
TEST_F(AutoCommand, ConvertsCyrillicWordsAmongOtherText) {
  for (const AutoConversion& c : AutoConversions()) {
    WriteFileBytes("in.txt", c.input);
    const ToolResult run =
        RunTool({"--auto", "--depth", std::to_string(c.depth), "-o", "out.txt", "in.txt"});
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.err, Converting(c.table)) << c.what;
    EXPECT_EQ(ReadFileBytes("out.txt"), c.result) << c.what;
  }
}

struct FileCase : NamedCase<FileCase> {
  std::string text;  // the file, UTF-8
  const char* charset;
  const char* depth;
  const char* table;
  bool throughPipe = false;
};

using AutoOnWholeFiles = CaseTest<FileCase>;

// Files longer than what the guess reads: tables that agree on those bytes
// are no tie. Where they differ further on, the rest of the file decides;
// from a pipe, which cannot be read twice, the first of them in their order.
TEST_P(AutoOnWholeFiles, ConvertsWithTheTableTheWholeFileNeeds) {
  const FileCase& c = GetParam();
  const std::string input = EncodeAs(c.text, c.charset);
  if (c.text.find(kUkrainian) != std::string::npos) {
    ASSERT_GT(input.find(EncodeAs(kUkrainian, c.charset)), 64u << 10);  // after what is read
  }
  WriteFileBytes("in.txt", input);
  const ToolResult run = c.throughPipe ? RunTool({"--auto", "--depth", c.depth, "pipe.txt"}, input,
                                                 Streams{.namedPipe = true})
                                       : RunTool({"--auto", "--depth", c.depth, "in.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, Converting(c.table));
  // (From the pipe the Ukrainian letters come out as KOI8-R has them.)
  if (!c.throughPipe) {
    EXPECT_TRUE(run.out == EncodeAs(c.text, "CP1251"));
  }
}

// Of UTF-8 text: about 110 KiB in an 8-bit set.
const std::size_t kLong = 200 << 10;

INSTANTIATE_TEST_SUITE_P(
    OverWhatTheGuessReads, AutoOnWholeFiles,
    testing::Values(
        FileCase{"koi8r", Repeated(kRussian, kLong), "KOI8-R", "1", "koi8-r_to_cp1251"},
        FileCase{"koi8rDepth2", Repeated(kRussian, kLong), "KOI8-R", "2", "koi8-r_to_cp1251"},
        FileCase{"cp1251Depth2", Repeated(kRussian, kLong), "CP1251", "2", "-"},
        FileCase{"koi8uLater", Repeated(kRussian, kLong) + Repeated(kUkrainian, 4 << 10), "KOI8-U",
                 "1", "koi8-u_to_cp1251"},
        FileCase{"koi8uLaterFromAPipe", Repeated(kRussian, kLong) + Repeated(kUkrainian, 4 << 10),
                 "KOI8-U", "1", "koi8-r_to_cp1251", true}),
    CaseName());

// UTF-8 is no 8-bit text: --guess says so (and still lists the tables).
TEST_F(AutoCommand, GuessSaysWhenTheInputIsUtf8) {
  WriteFileBytes("in.txt", "Привет, как дела?\n");
  const ToolResult run = RunTool({"--guess", "in.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "sorvel-recode: the input is UTF-8 text\n");
  EXPECT_NE(run.out, "");
  WriteFileBytes("in.txt", EncodeAs("Привет, как дела?\n", "CP1251"));
  EXPECT_EQ(RunTool({"--guess", "in.txt"}).err, "");
}

}  // namespace
