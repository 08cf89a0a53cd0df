// SPDX-License-Identifier: GPL-3.0-or-later
// --check-table: what it finds in a table, one finding a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CaseTable.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

// Every byte 128..255 swapped with its neighbour: nothing to report.
std::string SoundTable() {
  // The first line gives the number of pairs, and the words after the number are accepted. The 128
  // must match the loop below, since a count above the pair lines is itself a finding.
  std::string table = "128 swaps neighbours\r\n";
  for (int b = 128; b < 256; ++b) {
    table += static_cast<char>(b);
    // Flipping the lowest bit pairs each even byte with the odd one after it: 0x80 becomes 0x81
    // and 0x81 becomes 0x80. All targets differ and stay within 128-255, and the table is its own
    // reverse.
    table += static_cast<char>(b ^ 1);
    table += "\r\n";
  }
  return table;
}

// One run of the check: the table, perhaps a second one to undo it, and the exact report expected.
struct CheckCase : NamedCase<CheckCase> {
  std::string table;
  std::string reverse;  // none when empty
  // 0 when there is nothing to report or only notes, 1 as soon as one line is a real finding, even
  // if notes stand beside it.
  int status;
  std::vector<std::string> findings;  // the lines of standard output
};

using CheckTableCommand = CaseTest<CheckCase>;

// The table files have fixed names because the findings quote them: t.txt starts each line, and
// r.txt appears where the reverse fails.
TEST_P(CheckTableCommand, FindingsOneALine) {
  const CheckCase& c = GetParam();
  WriteFileBytes("t.txt", c.table);
  std::vector<std::string> args{"-t", "t.txt", "--check-table"};
  if (!c.reverse.empty()) {
    WriteFileBytes("r.txt", c.reverse);
    args.insert(args.end(), {"--reverse", "r.txt"});
  }
  const ToolResult r = RunTool(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  // Findings belong to the report on standard output, so standard error stays empty even at status
  // 1.
  EXPECT_EQ(r.err, "");
  // The whole output is compared, so an extra line, a missing one or a different order fails the
  // case; with no findings the output must be empty.
  std::string expected;
  for (const std::string& line : c.findings) expected += line + "\n";
  EXPECT_EQ(r.out, expected);
}

// Puts extra pairs behind the 128 of the sound table, so the first added one is pair 129, the
// number seen in the expected lines. The count must equal the number of lines in the added text:
// WithPairs("ab\r\n", 1) gives a table headed 129.
std::string WithPairs(const std::string& pairs, int count) {
  // Cuts off the old count line with its CR LF; both calls build the same text, so the position
  // found in one fits the other.
  std::string table = SoundTable().substr(SoundTable().find("\r\n") + 2);
  return std::to_string(128 + count) + "\r\n" + table + pairs;
}

// Searching for the line end together with the old pair makes the match begin at the start of a
// line, not inside one. The pair must be present, or replace throws for a position out of range.
// Changing 0x81 0x80 to 0x81 0x82 leaves the other pairs alone, so just one byte fails to come
// back.
std::string WithOnePairChanged(std::string table, const std::string& from, const std::string& to) {
  return table.replace(table.find("\r\n" + from), from.size() + 2, "\r\n" + to);
}

// A byte without a pair passes unchanged and still counts as a source: with only a to b added,
// 0x61 and the untouched 0x62 both give 0x62. With a count of 70000 and one pair line, use stops
// at 65536, so the empty pairs are 2-65536 and not 2-70000.
INSTANTIATE_TEST_SUITE_P(
    Findings, CheckTableCommand,
    testing::Values(
        CheckCase{"NothingFound", SoundTable(), "", 0, {}},
        CheckCase{"ReverseGivesEveryByteBack", SoundTable(), SoundTable(), 0, {}},
        CheckCase{"LfAlone",
                  "1\nab\n",
                  "",
                  1,
                  {"t.txt: its count line ends with LF alone; table lines must end with CR LF, so "
                   "its pairs are not read as written",
                   "t.txt: pair 1 has the source 0x1a, which ends the input, so it never "
                   "applies (a count above the number of pair lines makes such pairs)",
                   "t.txt: note: bytes 128-255 that no pair maps, so they pass unchanged: "
                   "0x80-0xff"}},
        CheckCase{"CountAboveThePairLines",
                  "4\r\nab\r\nba\r\n",
                  "",
                  1,
                  {"t.txt: pairs 3-4 have the source 0x1a, which ends the input, so they never "
                   "apply (a count above the number of pair lines makes such pairs)",
                   "t.txt: note: bytes 128-255 that no pair maps, so they pass unchanged: "
                   "0x80-0xff"}},
        // One line, not one number a pair for 65535 pairs.
        CheckCase{"CountAboveTheCapacityAsRanges",
                  "70000\r\nab\r\n",
                  "",
                  1,
                  {"t.txt: the count is 70000; only the first 65536 pairs are used",
                   "t.txt: pairs 2-65536 have the source 0x1a, which ends the input, so they never "
                   "apply (a count above the number of pair lines makes such pairs)",
                   "t.txt: 0x61, 0x62 (unchanged) both become 0x62: not reversible",
                   "t.txt: note: bytes 128-255 that no pair maps, so they pass unchanged: "
                   "0x80-0xff"}},
        CheckCase{"TwoSourcesOneTarget",
                  WithPairs("ab\r\n", 1),
                  "",
                  1,
                  {"t.txt: 0x61, 0x62 (unchanged) both become 0x62: not reversible"}},
        CheckCase{"ReverseDoesNotUndo",
                  SoundTable(),
                  WithOnePairChanged(SoundTable(), "\x81\x80", "\x81\x82"),
                  1,
                  {"t.txt: 0x80 becomes 0x81, and r.txt makes that 0x82, not 0x80"}}),
    CaseName());

// What the format allows and tables often mean: notes, status 0.
INSTANTIATE_TEST_SUITE_P(
    Notes, CheckTableCommand,
    testing::Values(
        CheckCase{"MapsToItself",
                  WithPairs("aa\r\n", 1),
                  "",
                  0,
                  {"t.txt: note: pair 129 maps 0x61 to itself"}},
        CheckCase{"OneToManyInOrder",
                  WithPairs("aX\r\naY\r\n", 2),
                  "",
                  0,
                  {"t.txt: note: 0x61 is the source of pairs 129-130: it becomes 0x58 0x59, in "
                   "that order"}},
        CheckCase{"PairsOfOneSourceAsRanges",
                  WithPairs("aa\r\naa\r\nab\r\naa\r\n", 4),
                  "",
                  0,
                  {"t.txt: note: pairs 129-130, 132 map 0x61 to itself",
                   "t.txt: note: 0x61 is the source of pairs 129-132: it becomes 0x61 0x61 0x62 "
                   "0x61, in that order"}},
        CheckCase{"LongImageCut",
                  WithPairs(
                      [] {
                        std::string pairs;
                        // Twenty equal pairs become numbers 129 to 148, and the loop limit must
                        // agree with the count of 20 passed below. The image is too long to print
                        // whole, so the expected note breaks off and gives the total.
                        for (int i = 0; i < 20; ++i) pairs += "aZ\r\n";
                        return pairs;
                      }(),
                      20),
                  "",
                  0,
                  {"t.txt: note: 0x61 is the source of pairs 129-148: it becomes 0x5a 0x5a 0x5a "
                   "0x5a 0x5a 0x5a 0x5a 0x5a 0x5a 0x5a 0x5a 0x5a 0x5a 0x5a 0x5a 0x5a ... (20 "
                   "bytes), in that order"}},
        CheckCase{"BytesNoPairMaps",
                  "2\r\n\x80\x81\r\n\x81\x80\r\n",
                  "",
                  0,
                  {"t.txt: note: bytes 128-255 that no pair maps, so they pass unchanged: "
                   "0x82-0xff"}}),
    CaseName());

// Like cmp and diff: a table that cannot be checked is status 2.
struct TroubleCase : NamedCase<TroubleCase> {
  std::vector<std::string> args;
  // Where the tool's standard output goes. /dev/full accepts being opened but fails every write
  // for lack of space, which makes the report itself fail.
  std::string stdoutPath;
  std::string err;
};

using CheckTableTrouble = CaseTest<TroubleCase>;

// Status 2 is fixed here and not part of a case, because it keeps a check that could not be done
// apart from status 1, a table with findings.
TEST_P(CheckTableTrouble, IsStatusTwo) {
  const TroubleCase& c = GetParam();
  WriteFileBytes("t.txt", SoundTable());
  // The count line does not begin with a number, so this table is there but cannot be read as one.
  WriteFileBytes("bad.txt", "many\r\nab\r\n");
  std::vector<std::string> args{"--check-table"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ToolResult r = RunTool(args, "", c.stdoutPath);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, c.err);
}

// Ends the messages for a table that was not found; one that was found but is invalid gets no such
// hint.
const std::string kSeeList = "; see 'sorvel-recode --list-tables'\n";

INSTANTIATE_TEST_SUITE_P(
    Trouble, CheckTableTrouble,
    testing::Values(TroubleCase{"MissingTable",
                                {"-t", "none.txt"},
                                ".stdout",
                                "sorvel-recode: none.txt: No such file or directory" + kSeeList},
                    TroubleCase{"MissingReverseTable",
                                {"-t", "t.txt", "--reverse", "none.txt"},
                                ".stdout",
                                "sorvel-recode: none.txt: No such file or directory" + kSeeList},
                    TroubleCase{"InvalidTable",
                                {"-t", "bad.txt"},
                                ".stdout",
                                "sorvel-recode: bad.txt: Invalid numeric input\n"},
                    TroubleCase{"ReportNotWritten",
                                {"-t", "-"},
                                "/dev/full",
                                "sorvel-recode: standard output: No space left on device\n"}),
    CaseName());

// Each ready-made table passes its own check, and with its way back.
TEST(CheckTableCommandReadyMade, EveryTablePassesWithNotesOnly) {
  TempDir dir;
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SORVEL_EXAMPLE_TABLES)) {
    if (entry.path().extension() != ".txt") continue;
    // The tool gets the bare name without folder or extension and must find the ready-made table
    // itself; its report lines then start with that same name.
    const std::string name = entry.path().stem().string();
    std::vector<std::string> args{"-t", name, "--check-table"};
    // Relies on file names of the form A_to_B, from which the way back is B_to_A. Tables into
    // utf-8 are checked without a reverse.
    const std::size_t to = name.find("_to_");
    const std::string from = name.substr(0, to), into = name.substr(to + 4);
    if (into != "utf-8") args.insert(args.end(), {"--reverse", into + "_to_" + from});
    const ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, 0) << name << "\n" << r.out;
    EXPECT_EQ(r.err, "") << name;
    std::istringstream lines(r.out);
    // Status 0 already rules out findings; this also requires each printed line to be a note on
    // this table. No output at all passes too.
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.starts_with(name + ": note: ")) << line;
    }
    ++tables;
  }
  // Keeps the test from passing on a folder with few or no tables in it. The number has to change
  // whenever a ready-made table is added or removed.
  EXPECT_EQ(tables, 16);
}

}  // namespace
