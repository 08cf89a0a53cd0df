// SPDX-License-Identifier: GPL-3.0-or-later
// Runs that convert: standard streams, files, several inputs, the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RecodeCommandCases.h"
#include "ToolRunner.h"

using namespace std::string_literals;

// Every ToolCase, also those of the other files.
TEST_P(RecodeCommand, StatusOutputAndStandardError) {
  // SetUp has written every table and input before this line, and out.txt holds kEarlierOutput
  // again, so no case depends on what another one wrote.
  const ToolCase& c = GetParam();
  // Designated initializers have to follow the order in which Streams declares its members, so one
  // added here goes in its place in that order. The members left out keep their defaults. With
  // namedPipe set, c.stdinBytes is the content of pipe.txt, which the case names among its
  // arguments.
  const ToolResult r = RunTool(
      c.args, c.stdinBytes, Streams{.namedPipe = c.throughNamedPipe, .environment = c.environment});
  // EXPECT rather than ASSERT: after a wrong status the output and standard error are still
  // compared, and r.err tells at once why the tool failed.
  EXPECT_EQ(r.status, c.status) << r.err;
  // The choice looks only for an argument that is exactly "out.txt", wherever it stands, and not
  // for -o. A case that means the file therefore passes the name as an argument of its own. With
  // -o second.txt, as in OutputIsOneOfThem, toFile is false and c.out is what standard output
  // gives, which is empty there.
  const bool toFile = std::find(c.args.begin(), c.args.end(), "out.txt") != c.args.end();
  // For a run that fails before it replaces its output, the file still reads kEarlierOutput, and
  // the case expects just that. Both sides are std::string, so the comparison covers the full
  // length, with NUL bytes and line ends.
  EXPECT_EQ(toFile ? ReadFileBytes("out.txt") : r.out, c.out);
  // The whole text has to match, so a case with an empty err also proves that the run gave no
  // warning, and several messages must come in the expected order.
  EXPECT_EQ(r.err, c.err);
}

namespace {

// A case without -t uses tab.txt of the current folder. Each byte is mapped once, from the input
// and not from the result: "ab" gives "bc", not "cc". In in.txt, "abcx" becomes "bccy", while CR
// LF and 0xe0 have no pair and pass unchanged. With repeat.txt one a gives X and then Y, so "aa"
// gives "XYXY". The content of out.txt is longer than the new output, so a file written over
// without being cut would show its old tail. The s suffix keeps the NUL, at which a plain literal
// would end.
INSTANTIATE_TEST_SUITE_P(
    Conversion, RecodeCommand,
    testing::Values(
        ToolCase{"FileToStandardOutput", {"in.txt"}, "", 0, "bccy\r\n\xe0", ""},
        ToolCase{"StandardInputWhenAbsent", {}, "ab", 0, "bc", ""},
        ToolCase{"StandardInputAsDash", {"-t", "tab.txt", "-"}, "xa", 0, "yb", ""},
        ToolCase{"OutputFileReplacedWhole", {"-o", "out.txt", "in.txt"}, "", 0, "bccy\r\n\xe0", ""},
        ToolCase{"OutputDashIsStandardOutput", {"-o", "-"}, "b", 0, "c", ""},
        ToolCase{"LongOptions", {"--table=repeat.txt", "--output", "-"}, "ab", 0, "XYb", ""},
        ToolCase{
            "OptionsAfterOperands", {"in.txt", "-t", "repeat.txt"}, "", 0, "XYbcx\r\n\xe0", ""},
        ToolCase{"OneToManyInTableOrder", {"-t", "repeat.txt"}, "aa", 0, "XYXY", ""},
        ToolCase{"EmptyInput", {}, "", 0, "", ""},
        ToolCase{"NoLineEndRule", {}, "\n\r\0"s, 0, "\n\r\0"s, ""},
        ToolCase{"ShowTable", {"--show-table"}, "", 0, " a-b b-c x-y \n", ""},
        ToolCase{"ShowTableOfOtherTable",
                 {"-t", "repeat.txt", "--show-table"},
                 "",
                 0,
                 " a-X a-Y \n",
                 ""}),
    CaseName());

// The inputs form one stream, so byte 26 in cut.txt also keeps in.txt from being converted. Its
// offset counts within its own input: after second.txt it is byte 4 of the stream, yet the warning
// says 2. A missing input gives status 1 in each case, but the outcome differs: with -o the file
// keeps its earlier content, while standard output gets what the readable inputs give. The literal
// "\x1a" stands apart from the "a" after it because a hex escape takes in every hex digit that
// follows.
INSTANTIATE_TEST_SUITE_P(
    SeveralInputs, RecodeCommand,
    testing::Values(
        ToolCase{"InOrderAsOneStream", {"second.txt", "in.txt"}, "", 0, "ccbccy\r\n\xe0", ""},
        ToolCase{
            "DashAmongThemIsStandardInput", {"second.txt", "-", "second.txt"}, "x", 0, "ccycc", ""},
        ToolCase{"OneFileTwice", {"second.txt", "second.txt"}, "", 0, "cccc", ""},
        ToolCase{
            "OutputIsOneOfThem", {"-o", "second.txt", "second.txt", "second.txt"}, "", 0, "", ""},
        ToolCase{"ByteTwentySixEndsTheWholeStream",
                 {"cut.txt", "in.txt"},
                 "",
                 0,
                 "bc",
                 CutWarning("cut.txt", 2)},
        ToolCase{"CutInTheSecondInputByItsOwnOffset",
                 {"second.txt", "cut.txt"},
                 "",
                 0,
                 "ccbc",
                 CutWarning("cut.txt", 2)},
        ToolCase{"CutInStandardInput", {"-"}, "ab\x1a", 0, "bc", CutWarning("standard input", 2)},
        ToolCase{"LeadingTwentySix",
                 {"-t", "repeat.txt"},
                 "\x1a"
                 "a",
                 0,
                 "",
                 CutWarning("standard input", 0)},
        ToolCase{"MissingSecondInputLeavesTheOutput",
                 {"-o", "out.txt", "in.txt", "none.txt"},
                 "",
                 1,
                 kEarlierOutput,
                 "sorvel-recode: none.txt: No such file or directory\n"},
        ToolCase{"MissingSecondInputAfterTheFirstIsWritten",
                 {"second.txt", "none.txt"},
                 "",
                 1,
                 "cc",
                 "sorvel-recode: none.txt: No such file or directory\n"},
        // As cat: an input that cannot be read is reported, and the rest converted.
        ToolCase{"MissingFirstInputTheRestConverted",
                 {"none.txt", "second.txt"},
                 "",
                 1,
                 "cc",
                 "sorvel-recode: none.txt: No such file or directory\n"},
        ToolCase{"UnreadableInputBetweenTwo",
                 {"second.txt", ".", "second.txt"},
                 "",
                 1,
                 "cccc",
                 "sorvel-recode: .: Is a directory\n"},
        ToolCase{"EveryMissingInputReportedOutputFileLeft",
                 {"-o", "out.txt", "none.txt", "in.txt", "gone.txt"},
                 "",
                 1,
                 kEarlierOutput,
                 "sorvel-recode: none.txt: No such file or directory\n"
                 "sorvel-recode: gone.txt: No such file or directory\n"}),
    CaseName());

// tab.txt maps a to b, b to c, x to y; repeat.txt a to X and Y.
INSTANTIATE_TEST_SUITE_P(
    Chains, RecodeCommand,
    testing::Values(
        ToolCase{"TwoTablesRunInOrder", {"-t", "tab.txt", "-t", "repeat.txt"}, "ab", 0, "bc", ""},
        ToolCase{
            "TwoTablesTheOtherWayRound", {"-t", "repeat.txt", "-t", "tab.txt"}, "ab", 0, "XYc", ""},
        ToolCase{"CommasMakeAChain", {"-t", "repeat.txt,tab.txt"}, "ab", 0, "XYc", ""},
        ToolCase{"InstalledTablesThereAndBack",
                 {"-t", "cp1251_to_koi8-r,koi8-r_to_cp1251"},
                 "\xe0\xff\xa8",
                 0,
                 "\xe0\xff\xa8",
                 ""},
        ToolCase{"DashIsNoTable", {"-t", "-"}, "ab\xe0", 0, "ab\xe0", ""},
        ToolCase{"DashInAChain", {"-t", "-,tab.txt", "-t", "-"}, "ab", 0, "bc", ""},
        ToolCase{"NameWithACommaIsOneTable", {"-t", "two,parts.txt"}, "ab", 0, "bb", ""},
        ToolCase{"NameWithACommaInAChain", {"-t", "two,parts.txt,tab.txt"}, "ab", 0, "cc", ""},
        ToolCase{"MissingTableOfAChainNamed",
                 {"-t", "tab.txt,none.txt"},
                 "ab",
                 1,
                 "",
                 "sorvel-recode: none.txt: No such file or directory; see 'sorvel-recode "
                 "--list-tables'\n"},
        ToolCase{"EveryTableOfAChainWarned",
                 {"-t", "tab.txt", "-t", "lf.txt"},
                 "ab",
                 0,
                 "bc",
                 "sorvel-recode: lf.txt: warning: its count line ends with LF alone; table lines "
                 "must end with CR LF, so its pairs are not read as written\n"},
        // As between two runs in a pipe.
        ToolCase{"ByteTwentySixWrittenEndsTheNextTablesInput",
                 {"-t", "to26.txt", "-t", "tab.txt"},
                 "bab",
                 0,
                 "c",
                 "sorvel-recode: to26.txt: warning: pair 1 writes byte 26 (Ctrl+Z), which ends "
                 "the input of the next table of the chain\n"},
        ToolCase{"ByteTwentySixWrittenByTheLastTable",
                 {"-t", "to26.txt"},
                 "bab",
                 0,
                 "b\x1a"
                 "b",
                 ""},
        ToolCase{"NoTableShownAsAnEmptyTable", {"-t", "-", "--show-table"}, "", 0, " \n", ""},
        ToolCase{
            "ChainIsNoTableToShow",
            {"-t", "tab.txt,repeat.txt", "--show-table"},
            "",
            2,
            "",
            "sorvel-recode: 'tab.txt,repeat.txt' is a chain of tables: give one table\n" + kTry},
        ToolCase{"TwoTablesToShow",
                 {"-t", "tab.txt", "-t", "repeat.txt", "--show-table"},
                 "",
                 2,
                 "",
                 "sorvel-recode: option '--show-table' takes one table\n" + kTry}),
    CaseName());

// A table name is tried as a local file first: cp866_to_cp1251 here maps only a, so 0x8f stays. A
// folder of that name is passed over and the installed table maps 0xf0 to 0xd2. A name with a
// slash is only a path, so its error lacks the hint about --list-tables. In over.txt the first
// 65536 pairs all map x, so one x gives 65536 times y; the pair for a is number 65537 and a stays
// a. In the named pipe cases the third value is the table, and the input is in.txt or none.
INSTANTIATE_TEST_SUITE_P(
    Tables, RecodeCommand,
    testing::Values(
        ToolCase{"InstalledByName", {"-t", "koi8-r_to_cp1251"}, "\xf0\xd2", 0, "\xcf\xf0", ""},
        ToolCase{"InstalledByFileName", {"-t", "koi8-r_to_cp1251.txt"}, "\xf0", 0, "\xcf", ""},
        ToolCase{
            "LocalFileBeforeInstalledName", {"-t", "cp866_to_cp1251"}, "a\x8f", 0, "b\x8f", ""},
        ToolCase{"LocalFolderIsNoTable", {"-t", "cp1251_to_koi8-r"}, "\xf0", 0, "\xd2", ""},
        ToolCase{"NameWithSlashIsAPath",
                 {"-t", "./koi8-r_to_cp1251"},
                 "",
                 1,
                 "",
                 "sorvel-recode: ./koi8-r_to_cp1251: No such file or directory\n"},
        ToolCase{"NoSuchName",
                 {"-t", "koi8-q"},
                 "",
                 1,
                 "",
                 "sorvel-recode: koi8-q: No such file or directory; see 'sorvel-recode "
                 "--list-tables'\n"},
        ToolCase{"LfAloneWarnedTableKeptAsTheFormatReadsIt",
                 {"-t", "lf.txt"},
                 "ab",
                 0,
                 "ab",
                 "sorvel-recode: lf.txt: warning: its count line ends with LF alone; table lines "
                 "must end with CR LF, so its pairs are not read as written\n"},
        // A named pipe can be read once: its writer is gone after that.
        ToolCase{"TableFromANamedPipe",
                 {"-t", "pipe.txt", "in.txt"},
                 kSampleTable,
                 0,
                 "bccy\r\n\xe0",
                 "",
                 kThroughNamedPipe},
        ToolCase{"LfAloneWarnedForATableFromANamedPipe",
                 {"-t", "pipe.txt", "in.txt"},
                 "2\nab\nbc\n",
                 0,
                 "abcx\r\n\xe0",
                 "sorvel-recode: pipe.txt: warning: its count line ends with LF alone; table "
                 "lines must end with CR LF, so its pairs are not read as written\n",
                 kThroughNamedPipe},
        ToolCase{"LfAloneFoundInATableFromANamedPipe",
                 {"-t", "pipe.txt", "--check-table"},
                 "1\nab\n",
                 1,
                 "pipe.txt: its count line ends with LF alone; table lines must end with CR LF, "
                 "so its pairs are not read as written\n"
                 "pipe.txt: pair 1 has the source 0x1a, which ends the input, so it never "
                 "applies (a count above the number of pair lines makes such pairs)\n"
                 "pipe.txt: note: bytes 128-255 that no pair maps, so they pass unchanged: "
                 "0x80-0xff\n",
                 "",
                 kThroughNamedPipe},
        ToolCase{"OverCapacityWarnedFirstPairsUsed",
                 {"-t", "over.txt"},
                 "ax",
                 0,
                 "a" + std::string(65536, 'y'),
                 "sorvel-recode: over.txt: warning: the count is 65537; only the first 65536 "
                 "pairs are used\n"}),
    CaseName());

}  // namespace
