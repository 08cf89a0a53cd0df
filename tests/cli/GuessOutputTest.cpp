// SPDX-License-Identifier: GPL-3.0-or-later
// What --guess prints and what --auto names: names that -t takes back, the
// preview, the terminal's character set, the tables into UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CaseTable.h"
#include "Charsets.h"
#include "GuessLines.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

const char* const kRussian = "Съешь же ещё этих мягких французских булок, да выпей чаю";

using GuessOutput = InTempDir;

std::string FirstLineOf(const std::string& text) { return text.substr(0, text.find("\r\n")); }

// Every name of every line, at depth 2 (chains and "-" among them), given back
// to -t converts the input to that line's preview.
TEST_F(GuessOutput, EveryNameIsATableThatTheConversionTakes) {
  WriteFileBytes("in.txt", EncodeAs(kRussian, "KOI8-R") + "\r\n");
  const ToolResult run = RunTool({"--guess", "--depth", "2", "in.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_GT(lines.size(), 20u);
  int chains = 0, none = 0;
  for (const Line& line : lines) {
    std::vector<std::string> names{line.name};
    for (std::size_t start = 0; !line.same.empty();) {
      const std::size_t space = line.same.find(' ', start);
      names.push_back(line.same.substr(start, space - start));
      if (space == std::string::npos) break;
      start = space + 1;
    }
    for (const std::string& name : names) {
      chains += name.find(',') != std::string::npos;
      none += name == "-";
      const ToolResult converted = RunTool({"-t", name, "in.txt"});
      ASSERT_EQ(converted.status, 0) << name << ": " << converted.err;
      EXPECT_EQ(FirstLineOf(converted.out), line.text) << name;
    }
  }
  EXPECT_GT(chains, 0);
  EXPECT_EQ(none, 1);
}

// A blank line and a Latin one come first; the preview is the Cyrillic line.
TEST_F(GuessOutput, PreviewIsTheFirstLineWithAByteAboveAscii) {
  WriteFileBytes("in.txt", "\r\nDear reader,\r\n" + EncodeAs(kRussian, "CP866") + "\r\nend\r\n");
  const auto lines = Lines(RunTool({"--guess", "in.txt"}).out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].name, "cp866_to_cp1251");
  EXPECT_EQ(lines[0].text, EncodeAs(kRussian, "CP1251"));
  WriteFileBytes("latin.txt", "\r\n  \r\nDear reader,\r\nend\r\n");
  for (const Line& line : Lines(RunTool({"--guess", "latin.txt"}).out)) {
    EXPECT_EQ(line.text, "Dear reader,") << line.name;
  }
}

struct FormCase : NamedCase<FormCase> {
  std::vector<std::string> options;
  std::vector<std::string> environment;
  bool utf8;  // the preview is UTF-8, else the Windows-1251 bytes
};

using GuessPreviewForm = CaseTest<FormCase>;

TEST_P(GuessPreviewForm, FollowsTheLocaleUnlessChosen) {
  const FormCase& c = GetParam();
  WriteFileBytes("in.txt", EncodeAs(kRussian, "KOI8-R") + "\tend\x01\r\n");
  std::vector<std::string> args{"--guess", "in.txt"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const ToolResult run = RunTool(args, "", Streams{.environment = c.environment});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  // A TAB in the line would start another field: it is shown as a space.
  EXPECT_EQ(lines[0].text, c.utf8 ? std::string(kRussian) + " end\xEF\xBF\xBD"
                                  : EncodeAs(kRussian, "CP1251") + " end\x01");
  EXPECT_EQ(lines[0].same, "koi8-u_to_cp1251");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GuessPreviewForm,
    testing::Values(FormCase{"Utf8Locale", {}, {"LC_ALL=C.UTF-8"}, true},
                    FormCase{"Utf8LocaleByLang", {}, {"LC_ALL=", "LANG=C.UTF-8"}, true},
                    FormCase{"CLocale", {}, {}, false},
                    FormCase{"RawInAUtf8Locale", {"--raw"}, {"LC_ALL=C.UTF-8"}, false},
                    FormCase{"Utf8InTheCLocale", {"--utf8"}, {}, true}),
    CaseName());

// The tables into UTF-8 make no sense to a guess that reads Windows-1251.
TEST_F(GuessOutput, TablesIntoUtf8AreNoCandidates) {
  WriteFileBytes("in.txt", EncodeAs(kRussian, "CP866"));
  const ToolResult run = RunTool({"--guess", "--depth", "2", "in.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("utf-8"), std::string::npos) << run.out;
}

// A copy of the executable with a tables folder beside it that is missing, or empty.
TEST_F(GuessOutput, NoTablesToTryIsAFailure) {
  std::filesystem::create_directory("bin");
  std::filesystem::copy_file(kRecodeTool, "bin/sorvel-recode");
  WriteFileBytes("in.txt", EncodeAs(kRussian, "CP866"));
  const Streams copy{.program = (dir_.path() / "bin/sorvel-recode").string()};
  const std::string folder = (dir_.path() / "share/sorvel/tables").string();
  for (const char* action : {"--guess", "--auto"}) {
    const ToolResult missing = RunTool({action, "in.txt"}, "", copy);
    EXPECT_EQ(missing.status, 1) << action;
    EXPECT_EQ(missing.out, "") << action;
    EXPECT_EQ(missing.err, "sorvel-recode: " + folder + ": No such file or directory\n") << action;
  }
  std::filesystem::create_directories(folder);
  const ToolResult empty = RunTool({"--guess", "in.txt"}, "", copy);
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err, "sorvel-recode: " + folder + ": no tables to try\n");
}

struct Utf8Case : NamedCase<Utf8Case> {
  std::string utf8;        // the text
  const char* charset;     // the old file's character set
  const char* wrongTable;  // a table it went through by mistake, or none
  std::vector<std::string> options;
  const char* used;  // the chain that --auto names
};

using AutoToUtf8 = CaseTest<Utf8Case>;

// The old file comes back as the text in UTF-8, characters that Windows-1251
// lacks among them, and the chain named can be given to -t.
TEST_P(AutoToUtf8, TurnsAnOldFileIntoUtf8) {
  const Utf8Case& c = GetParam();
  WriteFileBytes("old.txt", EncodeAs(c.utf8, c.charset));
  if (c.wrongTable != nullptr) {
    ASSERT_EQ(RunTool({"-t", c.wrongTable, "-o", "old.txt", "old.txt"}).status, 0);
  }
  std::vector<std::string> args{"--auto", "--to-utf8", "old.txt"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const ToolResult run = RunTool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, c.utf8);
  EXPECT_EQ(run.err, "sorvel-recode: converting with \"" + std::string(c.used) + "\"\n");
  EXPECT_EQ(RunTool({"-t", c.used, "old.txt"}).out, c.utf8);
}

const std::string kWithBoxes =
    std::string(kRussian) + ".\r\n┌──────┐\r\n│ итог │\r\n└──────┘\r\n" + kRussian + "!\r\n";

INSTANTIATE_TEST_SUITE_P(
    Sets, AutoToUtf8,
    testing::Values(
        Utf8Case{"Koi8rWithBoxDrawing", kWithBoxes, "KOI8-R", nullptr, {}, "koi8-r_to_utf-8"},
        Utf8Case{"Cp866WithBoxDrawing", kWithBoxes, "CP866", nullptr, {}, "cp866_to_utf-8"},
        Utf8Case{"Windows1251",
                 std::string(kRussian) + ".\r\n",
                 "CP1251",
                 nullptr,
                 {},
                 "cp1251_to_utf-8"},
        Utf8Case{"ChainEndsInTheSetsTable",
                 std::string(kRussian) + ".\r\n",
                 "KOI8-R",
                 "iso-8859-5_to_cp1251",
                 {"--depth", "2"},
                 "cp1251_to_iso-8859-5,koi8-r_to_utf-8"}),
    CaseName());

}  // namespace
