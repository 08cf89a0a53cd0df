// --check-table: what it finds in a table, one finding a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseTable.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

// Every byte 128..255 swapped with its neighbour: nothing to report.
std::string SoundTable() {
  std::string table = "128 swaps neighbours\r\n";
  for (int b = 128; b < 256; ++b) {
    table += static_cast<char>(b);
    table += static_cast<char>(b ^ 1);
    table += "\r\n";
  }
  return table;
}

struct CheckCase : NamedCase<CheckCase> {
  std::string table;
  std::string reverse;  // none when empty
  int status;
  std::vector<std::string> findings;  // the lines of standard output
};

using CheckTableCommand = CaseTest<CheckCase>;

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
  EXPECT_EQ(r.err, "");
  std::string expected;
  for (const std::string& line : c.findings) expected += line + "\n";
  EXPECT_EQ(r.out, expected);
}

std::string WithPairs(const std::string& pairs, int count) {
  std::string table = SoundTable().substr(SoundTable().find("\r\n") + 2);
  return std::to_string(128 + count) + "\r\n" + table + pairs;
}

std::string WithOnePairChanged(std::string table, const std::string& from, const std::string& to) {
  return table.replace(table.find("\r\n" + from), from.size() + 2, "\r\n" + to);
}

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
                   "t.txt: pairs 1 have the source 0x1a, which ends the input, so they never "
                   "apply (a count above the number of pair lines makes such pairs)",
                   "t.txt: bytes 128-255 that no pair maps, so they pass unchanged: 0x80-0xff"}},
        CheckCase{
            "MapsToItself", WithPairs("aa\r\n", 1), "", 1, {"t.txt: pair 129 maps 0x61 to itself"}},
        CheckCase{"OneToManyInOrder",
                  WithPairs("aX\r\naY\r\n", 2),
                  "",
                  1,
                  {"t.txt: 0x61 is the source of pairs 129, 130: it becomes 0x58 0x59, in that "
                   "order"}},
        CheckCase{"TwoSourcesOneTarget",
                  WithPairs("ab\r\n", 1),
                  "",
                  1,
                  {"t.txt: 0x61, 0x62 (unchanged) both become 0x62: not reversible"}},
        CheckCase{"BytesNoPairMaps",
                  "2\r\n\x80\x81\r\n\x81\x80\r\n",
                  "",
                  1,
                  {"t.txt: bytes 128-255 that no pair maps, so they pass unchanged: 0x82-0xff"}},
        CheckCase{"ReverseDoesNotUndo",
                  SoundTable(),
                  WithOnePairChanged(SoundTable(), "\x81\x80", "\x81\x82"),
                  1,
                  {"t.txt: 0x80 becomes 0x81, and r.txt makes that 0x82, not 0x80"}},
        CheckCase{"CountAboveThePairLines",
                  "3\r\nab\r\nba\r\n",
                  "",
                  1,
                  {"t.txt: pairs 3 have the source 0x1a, which ends the input, so they never "
                   "apply (a count above the number of pair lines makes such pairs)",
                   "t.txt: bytes 128-255 that no pair maps, so they pass unchanged: 0x80-0xff"}}),
    CaseName());

TEST(CheckTableCommandFailure, MissingReverseTableIsAFailure) {
  TempDir dir;
  WriteFileBytes("t.txt", SoundTable());
  const ToolResult r = RunTool({"-t", "t.txt", "--check-table", "--reverse", "none.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "sorvel-recode: none.txt: No such file or directory\n");
}

}  // namespace
