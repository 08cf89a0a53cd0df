// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutoRefusals.h"
#include "CaseTable.h"
#include "Charsets.h"
#include "GuessLines.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

const char* const kRussian = "Широкая электрификация южных губерний даст мощный толчок подъёму";
const char* const kUkrainian = "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!";

struct RankCase : NamedCase<RankCase> {
  const char* utf8;
  const char* charset;
  const char* top;   // the name of the top line
  const char* same;  // the other names of the top line
};

using GuessRanking = CaseTest<RankCase>;

// One fixed text per encoding: the top line names the table that makes it
// Windows-1251, shows that text and scores above the next line.
TEST_P(GuessRanking, TopLineIsTheTableThatMakesItWindows1251) {
  const RankCase& c = GetParam();
  WriteFileBytes("in.txt", EncodeAs(c.utf8, c.charset) + "\r\nsecond line\r\n");
  const ToolResult run = RunTool({"--guess", "in.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].name, c.top);
  EXPECT_EQ(lines[0].same, c.same);
  EXPECT_EQ(lines[0].text, EncodeAs(c.utf8, "CP1251"));
  EXPECT_GT(std::stod(lines[0].score), std::stod(lines[1].score));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].text, lines[0].text) << "shown twice: " << lines[i].name;
    EXPECT_GE(std::stod(lines[i - 1].score), std::stod(lines[i].score));
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachEncoding, GuessRanking,
    testing::Values(RankCase{"koi8r", kRussian, "KOI8-R", "koi8-r_to_cp1251", "koi8-u_to_cp1251"},
                    RankCase{"koi8u", kUkrainian, "KOI8-U", "koi8-u_to_cp1251", ""},
                    RankCase{"cp866", kRussian, "CP866", "cp866_to_cp1251", ""},
                    RankCase{"iso88595", kRussian, "ISO-8859-5", "iso-8859-5_to_cp1251", ""},
                    RankCase{"mac", kRussian, "MACCYRILLIC", "mac-cyrillic_to_cp1251", ""},
                    RankCase{"cp1251", kRussian, "CP1251", "-", ""},
                    RankCase{"cp1251Ukrainian", kUkrainian, "CP1251", "-", ""}),
    CaseName());

using GuessCommand = InTempDir;

// KOI8-R text that went once through the ISO-8859-5 table: depth 2 finds the
// pair that undoes it; depth 1 shows no chain.
TEST_F(GuessCommand, DepthTwoFindsTheChain) {
  WriteFileBytes("koi.txt", EncodeAs(kRussian, "KOI8-R"));
  ASSERT_EQ(RunTool({"-t", "iso-8859-5_to_cp1251", "-o", "garbled.txt", "koi.txt"}).status, 0);
  const auto single = Lines(RunTool({"--guess", "garbled.txt"}).out);
  for (const Line& line : single) EXPECT_EQ(line.name.find(','), std::string::npos);
  const ToolResult run = RunTool({"--guess", "--depth", "2", "garbled.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].name, "cp1251_to_iso-8859-5,koi8-r_to_cp1251");
  EXPECT_EQ(lines[0].text, EncodeAs(kRussian, "CP1251"));
}

// The user's own table competes with the installed ones under the name -t got.
TEST_F(GuessCommand, UserTablesAreCandidates) {
  std::string swapCase = "64 capitals and small letters swapped\r\n";
  for (int b = 0xC0; b < 0x100; ++b) {
    swapCase += static_cast<char>(b);
    swapCase += static_cast<char>(b ^ 0x20);
    swapCase += "\r\n";
  }
  WriteFileBytes("swap.txt", swapCase);
  std::string swapped = EncodeAs(kRussian, "CP1251");
  for (char& c : swapped) {
    if (static_cast<unsigned char>(c) >= 0xC0) c = static_cast<char>(c ^ 0x20);
  }
  WriteFileBytes("in.txt", swapped);
  const auto lines = Lines(RunTool({"--guess", "-t", "./swap.txt", "in.txt"}).out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].name, "./swap.txt");
  EXPECT_EQ(lines[0].text, EncodeAs(kRussian, "CP1251"));
}

TEST_F(GuessCommand, Utf8ShowsTheLinesForATerminal) {
  WriteFileBytes("in.txt", EncodeAs(kRussian, "CP866") + "\x01");
  const auto lines = Lines(RunTool({"--guess", "--utf8", "in.txt"}).out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].text, std::string(kRussian) + "\xEF\xBF\xBD");  // a control byte is U+FFFD
}

// --auto converts the whole input, also past what the guess reads and from
// standard input, and says on standard error which table it took.
TEST_F(GuessCommand, AutoConvertsWithTheBestAndNamesIt) {
  std::string russian;
  while (russian.size() < (300u << 10)) russian += std::string(kRussian) + ".\r\n";
  WriteFileBytes("in.txt", EncodeAs(russian, "CP866"));
  const ToolResult toFile = RunTool({"--auto", "-o", "out.txt", "in.txt"});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.err, "sorvel-recode: converting with \"cp866_to_cp1251\"\n");
  EXPECT_EQ(ReadFileBytes("out.txt"), EncodeAs(russian, "CP1251"));
  const ToolResult piped = RunTool({"--auto"}, "", Streams{.stdinPath = "in.txt"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, EncodeAs(russian, "CP1251"));
}

// Text that is already Windows-1251 goes through unchanged, and the tool says
// that it used no table.
TEST_F(GuessCommand, AutoLeavesWindows1251AsItIs) {
  const std::string text = EncodeAs(std::string(kRussian) + ".\r\n", "CP1251");
  WriteFileBytes("in.txt", text);
  const ToolResult run = RunTool({"--auto", "in.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, text);
  EXPECT_EQ(run.err, "sorvel-recode: converting with no table (\"-\")\n");
}

// Several inputs are one stream; a byte 26 in the part the guess reads still
// ends the conversion there, and the warning names the input it lies in.
TEST_F(GuessCommand, AutoKeepsTheByte26RuleAcrossInputs) {
  WriteFileBytes("a.txt", EncodeAs(kRussian, "CP866") + "\r\n");
  WriteFileBytes("b.txt", EncodeAs("Вторая", "CP866") + "\x1a" + EncodeAs(" строка", "CP866"));
  const ToolResult run = RunTool({"--auto", "a.txt", "b.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, EncodeAs(std::string(kRussian) + "\r\nВторая", "CP1251"));
  EXPECT_EQ(run.err,
            "sorvel-recode: converting with \"cp866_to_cp1251\"\n"
            "sorvel-recode: b.txt: warning: byte 26 (Ctrl+Z) at offset 6 ends the input; nothing "
            "after it is converted\n");
}

TEST_F(GuessCommand, AutoRunsAChain) {
  WriteFileBytes("koi.txt", EncodeAs(kRussian, "KOI8-R"));
  ASSERT_EQ(RunTool({"-t", "iso-8859-5_to_cp1251", "-o", "garbled.txt", "koi.txt"}).status, 0);
  const ToolResult run = RunTool({"--auto", "--depth", "2", "garbled.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, EncodeAs(kRussian, "CP1251"));
  EXPECT_EQ(run.err, "sorvel-recode: converting with \"cp1251_to_iso-8859-5,koi8-r_to_cp1251\"\n");
}

// The refusals of the engine's test: status 1, the reason on standard error,
// and no output file.
TEST_F(GuessCommand, AutoRefusesWhatIsNotClearlyCyrillic) {
  for (const AutoRefusal& c : AutoRefusals()) {
    WriteFileBytes("in.txt", c.input);
    const ToolResult run = RunTool({"--auto", "-o", "out.txt", "in.txt"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, "sorvel-recode: no table chosen: " + std::string(c.reason) + "\n") << c.what;
    EXPECT_FALSE(FileExists("out.txt")) << c.what;
    const ToolResult toStdout = RunTool({"--auto", "in.txt"});
    EXPECT_EQ(toStdout.status, 1) << c.what;
    EXPECT_EQ(toStdout.out, "") << c.what;
  }
}

TEST_F(GuessCommand, WrongUsageIsStatusTwo) {
  const std::vector<std::vector<std::string>> wrong = {{"--guess", "--depth", "3"},
                                                       {"--utf8", "in.txt"},
                                                       {"--depth", "2", "in.txt"},
                                                       {"--guess", "-o", "out.txt"},
                                                       {"--guess", "--auto"}};
  for (const std::vector<std::string>& args : wrong) {
    const ToolResult run = RunTool(args);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("Try 'sorvel-recode --help'"), std::string::npos)
        << testing::PrintToString(args);
  }
}

}  // namespace
