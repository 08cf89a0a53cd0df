// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language and terminal: Russian messages where the locale is
// Russian, and --show-table readable on a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecodeCommandCases.h"
#include "ToolRunner.h"

namespace {

// The Russian counterpart of kTry, which ends the message for wrong usage. It is compared byte for
// byte, so the quotation marks count too.
const std::string kTryInRussian =
    "По команде «sorvel-recode --help» можно получить дополнительную информацию.\n";

// The false before each environment only fills the place of throughNamedPipe, since the values are
// given by position. Russian needs the whole of kRussianUtf8: LANGUAGE=ru alone leaves the C
// locale, and so English. In repeat.txt pairs 1 and 2 both have the source 0x61, which gives 0x58
// 0x59; this is a note and no finding, so the status is 0. The warning about over.txt comes even
// with empty input.
INSTANTIATE_TEST_SUITE_P(
    Language, RecodeCommand,
    testing::Values(
        ToolCase{"RussianWrongUsage",
                 {"-o", "a.txt", "-o", "b.txt"},
                 "",
                 2,
                 "",
                 "sorvel-recode: указано несколько выходных файлов\n" + kTryInRussian,
                 false,
                 kRussianUtf8},
        ToolCase{"RussianWarning",
                 {"cut.txt"},
                 "",
                 0,
                 "bc",
                 "sorvel-recode: cut.txt: предупреждение: байт 26 (Ctrl+Z) по смещению 2 "
                 "завершает ввод; всё, что после него, не перекодируется\n",
                 false,
                 kRussianUtf8},
        ToolCase{"RussianFindingsAndNotes",
                 {"-t", "repeat.txt", "--check-table"},
                 "",
                 0,
                 "repeat.txt: примечание: 0x61 — источник пар 1-2: он заменяется на 0x58 0x59, "
                 "в этом порядке\n"
                 "repeat.txt: примечание: байты 128-255, которых нет ни в одной паре, поэтому "
                 "они проходят без изменений: 0x80-0xff\n",
                 "",
                 false,
                 kRussianUtf8},
        ToolCase{"RussianTableWarning",
                 {"-t", "over.txt"},
                 "",
                 0,
                 "",
                 "sorvel-recode: over.txt: предупреждение: число пар — 65537; используются только "
                 "первые 65536\n",
                 false,
                 kRussianUtf8},
        ToolCase{"EnglishInAnotherLocale",
                 {"-o", "a.txt", "-o", "b.txt"},
                 "",
                 2,
                 "",
                 "sorvel-recode: multiple output files specified\n" + kTry,
                 false,
                 {"LC_ALL=C.UTF-8"}},
        // The C locale speaks English whatever LANGUAGE says, as every program does.
        ToolCase{"EnglishInTheCLocale",
                 {"-o", "a.txt", "-o", "b.txt"},
                 "",
                 2,
                 "",
                 "sorvel-recode: multiple output files specified\n" + kTry,
                 false,
                 {"LANGUAGE=ru"}}),
    CaseName());

TEST(RecodeLanguage, HelpInRussian) {
  TempDir dir;
  const ToolResult help = RunTool({"--help"}, "", Streams{.environment = kRussianUtf8});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(
      help.out.starts_with("Использование: sorvel-recode [-t ТАБЛИЦА]... [-o ВЫХОД] [ВХОД...]\n"))
      << help.out;
  // A phrase from further down, so that a help text with only its usage line translated does not
  // pass.
  EXPECT_NE(help.out.find("Код возврата: 0 при успехе"), std::string::npos);
  const ToolResult english = RunTool({"--help"});
  EXPECT_TRUE(english.out.starts_with("Usage: ")) << english.out;
}

// a to CR, b to ESC, c to the Cyrillic а, 0x98 (no character) to d.
const std::string kControlTable =
    "4\r\na\r\r\nb\x1b\r\nc\xe0\r\n\x98"
    "d\r\n";
// The display as bytes: a space, then source, hyphen, target and a space for each pair in table
// order. Control bytes stand as they are.
const std::string kControlDisplay = " a-\r b-\x1b c-\xe0 \x98-d ";

// One way of showing ctl.txt: the options added to --show-table, whether standard output is a
// terminal, and the locale settings, which together decide the form.
struct ShownCase : NamedCase<ShownCase> {
  std::vector<std::string> options;
  bool terminal;
  std::vector<std::string> environment;
  std::string out;
};

using ShowTableDisplay = CaseTest<ShownCase>;

TEST_P(ShowTableDisplay, ShowsWhatTheTableDoes) {
  const ShownCase& c = GetParam();
  WriteFileBytes("ctl.txt", kControlTable);
  std::vector<std::string> args{"-t", "ctl.txt", "--show-table"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const ToolResult r =
      RunTool(args, "", Streams{.stdoutTerminal = c.terminal, .environment = c.environment});
  // The message from standard error is printed only if the status is wrong; a warning alone does
  // not fail these cases.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, c.out);
}

// Without options a file gets the raw bytes and a line end, and a terminal gets a readable form:
// CR as ^M, ESC as ^[. There 0xe0 becomes the UTF-8 bytes 0xd0 0xb0 in a UTF-8 locale, but the
// text \xe0 in the C locale. 0x98 has no character, so it is written as \x98 in both. The options
// override the kind of output: --raw gives the bytes even on a terminal and adds no line end,
// --utf8 gives the readable form even in a file.
INSTANTIATE_TEST_SUITE_P(
    Forms, ShowTableDisplay,
    testing::Values(
        ShownCase{"FileGetsTheBytesAndALineEnd", {}, false, {}, kControlDisplay + "\n"},
        ShownCase{"RawIsTheDisplayItself", {"--raw"}, false, {}, kControlDisplay},
        ShownCase{"RawOnATerminalToo", {"--raw"}, true, {"LC_ALL=C.UTF-8"}, kControlDisplay},
        ShownCase{"Utf8Terminal", {}, true, {"LC_ALL=C.UTF-8"}, " a-^M b-^[ c-\xd0\xb0 \\x98-d \n"},
        ShownCase{"TerminalOfTheCLocale", {}, true, {}, " a-^M b-^[ c-\\xe0 \\x98-d \n"},
        ShownCase{"Utf8ChosenForAFile", {"--utf8"}, false, {}, " a-^M b-^[ c-\xd0\xb0 \\x98-d \n"}),
    CaseName());

}  // namespace
