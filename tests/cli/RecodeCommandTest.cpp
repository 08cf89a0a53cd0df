#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TableBuilder.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using namespace std::string_literals;

struct ToolCase {
  const char* name;
  std::vector<std::string> args;
  std::string stdinBytes;
  int status;
  std::string out;                // standard output, or the file "out.txt" when -o out.txt is given
  std::string err;                // all of standard error
  bool throughNamedPipe = false;  // stdinBytes go into "pipe.txt" instead
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

constexpr bool kThroughNamedPipe = true;

const std::string kTable = "3 sample\r\nab\r\nbc\r\nxy\r\n";
const std::string kTry = "Try 'sorvel-recode --help' for more information.\n";
const std::string kEarlierOutput = "an earlier and longer output";

std::string CutWarning(const std::string& input, int offset) {
  return "sorvel-recode: " + input + ": warning: byte 26 (Ctrl+Z) at offset " +
         std::to_string(offset) + " ends the input; nothing after it is converted\n";
}

// 65536 pairs x -> y, then one more that maps a.
std::string OverCapacityTable() {
  std::string table = "65537\r\n";
  for (int i = 0; i < 65536; ++i) table += "xy\r\n";
  return table + "ab\r\n";
}

class RecodeCommand : public testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    WriteFileBytes("tab.txt", kTable);
    WriteFileBytes("repeat.txt", "2\r\naX\r\naY\r\n");
    WriteFileBytes("bad.txt", "many\r\nab\r\n");
    WriteFileBytes("lf.txt", "2\nab\nbc\n");
    WriteFileBytes("over.txt", OverCapacityTable());
    WriteFileBytes("in.txt", "abcx\r\n\xe0");
    WriteFileBytes("second.txt", "bb");
    WriteFileBytes("cut.txt",
                   "ab\x1a"
                   "ab");
    WriteFileBytes("out.txt", kEarlierOutput);
    WriteFileBytes("cp866_to_cp1251", "1\r\nab\r\n");       // a local file of an installed name
    std::filesystem::create_directory("cp1251_to_koi8-r");  // a local folder of one
  }
  TempDir dir_;
};

TEST_P(RecodeCommand, StatusOutputAndStandardError) {
  const ToolCase& c = GetParam();
  const ToolResult r = RunTool(c.args, c.stdinBytes, Streams{.namedPipe = c.throughNamedPipe});
  EXPECT_EQ(r.status, c.status) << r.err;
  const bool toFile = std::find(c.args.begin(), c.args.end(), "out.txt") != c.args.end();
  EXPECT_EQ(toFile ? ReadFileBytes("out.txt") : r.out, c.out);
  EXPECT_EQ(r.err, c.err);
}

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
        ToolCase{"ShowTable", {"--show-table"}, "", 0, " a-b b-c x-y ", ""},
        ToolCase{
            "ShowTableOfOtherTable", {"-t", "repeat.txt", "--show-table"}, "", 0, " a-X a-Y ", ""}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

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
                 "sorvel-recode: none.txt: No such file or directory\n"}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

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
                 "sorvel-recode: koi8-q: No such file or directory\n"},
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
                 kTable,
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
                 "pipe.txt: pairs 1 have the source 0x1a, which ends the input, so they never "
                 "apply (a count above the number of pair lines makes such pairs)\n"
                 "pipe.txt: bytes 128-255 that no pair maps, so they pass unchanged: "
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
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Failures, RecodeCommand,
    testing::Values(
        ToolCase{"MissingTable",
                 {"-t", "none.txt"},
                 "ab",
                 1,
                 "",
                 "sorvel-recode: none.txt: No such file or directory\n"},
        ToolCase{"InvalidTable",
                 {"-t", "bad.txt"},
                 "ab",
                 1,
                 "",
                 "sorvel-recode: bad.txt: Invalid numeric input\n"},
        ToolCase{"TableIsAFolder", {"-t", "."}, "ab", 1, "", "sorvel-recode: .: Is a directory\n"},
        ToolCase{"MissingInput",
                 {"none.txt"},
                 "",
                 1,
                 "",
                 "sorvel-recode: none.txt: No such file or directory\n"},
        ToolCase{"InputIsAFolder", {"."}, "", 1, "", "sorvel-recode: .: Is a directory\n"},
        ToolCase{"OutputInMissingFolder",
                 {"-o", "no/out.txt", "in.txt"},
                 "",
                 1,
                 "",
                 "sorvel-recode: no/out.txt: No such file or directory\n"},
        ToolCase{"OutputIsAFolder",
                 {"-o", ".", "in.txt"},
                 "",
                 1,
                 "",
                 "sorvel-recode: .: Is a directory\n"},
        ToolCase{"FullDevice",
                 {"-o", "/dev/full", "in.txt"},
                 "",
                 1,
                 "",
                 "sorvel-recode: /dev/full: No space left on device\n"}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    WrongUsage, RecodeCommand,
    testing::Values(
        ToolCase{"UnknownShortOption",
                 {"-x"},
                 "",
                 2,
                 "",
                 "sorvel-recode: invalid option -- 'x'\n" + kTry},
        ToolCase{"UnknownOptionAfterTable",
                 {"-t", "T", "-zq"},
                 "",
                 2,
                 "",
                 "sorvel-recode: invalid option -- 'z'\n" + kTry},
        ToolCase{"UnknownOptionAfterOperand",
                 {"s.txt", "-zq"},
                 "",
                 2,
                 "",
                 "sorvel-recode: invalid option -- 'z'\n" + kTry},
        ToolCase{"UnknownLongOption",
                 {"--tables"},
                 "",
                 2,
                 "",
                 "sorvel-recode: unrecognized option '--tables'\n" + kTry},
        ToolCase{"ArgumentToOptionWithout",
                 {"--show-table=x"},
                 "",
                 2,
                 "",
                 "sorvel-recode: option '--show-table' doesn't allow an argument\n" + kTry},
        ToolCase{"MissingShortArgument",
                 {"-t"},
                 "",
                 2,
                 "",
                 "sorvel-recode: option requires an argument -- 't'\n" + kTry},
        ToolCase{"MissingLongArgument",
                 {"--output"},
                 "",
                 2,
                 "",
                 "sorvel-recode: option '--output' requires an argument\n" + kTry},
        ToolCase{"InputWithShowTable",
                 {"--show-table", "in.txt"},
                 "",
                 2,
                 "",
                 "sorvel-recode: extra operand 'in.txt'\n" + kTry},
        ToolCase{"OutputWithListTables",
                 {"--list-tables", "-o", "out.txt"},
                 "",
                 2,
                 kEarlierOutput,
                 "sorvel-recode: option '--output' applies to a conversion only\n" + kTry},
        ToolCase{"TwoActions",
                 {"--show-table", "--check-table"},
                 "",
                 2,
                 "",
                 "sorvel-recode: options '--show-table' and '--check-table' cannot be combined\n" +
                     kTry},
        ToolCase{"ReverseWithoutCheck",
                 {"--reverse", "tab.txt"},
                 "",
                 2,
                 "",
                 "sorvel-recode: option '--reverse' applies to '--check-table' only\n" + kTry}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

// Standard output or -o leading to an input, "own.txt".
struct OwnCase {
  const char* name;
  std::vector<std::string> args;
  std::string own;  // the content of own.txt before the run
  int stdoutFlags;  // how standard output is opened on own.txt; 0: not at all
  bool stdinFromOwn;
  int status;
  std::string ownAfter;
  std::string err;
  bool stdinAtEnd = false;
};
void PrintTo(const OwnCase& c, std::ostream* os) { *os << c.name; }

class OutputIsAnInput : public testing::TestWithParam<OwnCase> {
 protected:
  TempDir dir_;
};

TEST_P(OutputIsAnInput, StatusFileAndStandardError) {
  const OwnCase& c = GetParam();
  WriteFileBytes("tab.txt", kTable);
  WriteFileBytes("own.txt", c.own);
  WriteFileBytes("in.txt", "ab");
  WriteFileBytes("cut.txt", "a\x1a");
  // More than a block: part of it is written before the next input opens.
  WriteFileBytes("large.txt", std::string(3 << 20, 'a'));
  Streams streams;
  if (c.stdinFromOwn) streams.stdinPath = "own.txt";
  streams.stdinAtEnd = c.stdinAtEnd;
  if (c.stdoutFlags != 0) {
    streams.stdoutPath = "own.txt";
    streams.stdoutFlags = c.stdoutFlags;
  }
  const ToolResult r = RunTool(c.args, "", streams);
  EXPECT_EQ(r.status, c.status) << r.err;
  const std::string after = ReadFileBytes("own.txt");
  EXPECT_TRUE(after == c.ownAfter) << after.size() << " bytes: " << after.substr(0, 40);
  EXPECT_EQ(r.err, c.err);
}

const std::string kOwnIsOutput = "sorvel-recode: own.txt: input file is output file\n";

INSTANTIATE_TEST_SUITE_P(
    StandardOutput, OutputIsAnInput,
    testing::Values(
        OwnCase{"AppendedTo", {"own.txt"}, "abab", O_APPEND, false, 1, "abab", kOwnIsOutput},
        OwnCase{"AppendedToTheSecondInput",
                {"in.txt", "own.txt"},
                "abab",
                O_APPEND,
                false,
                1,
                "abab",
                kOwnIsOutput},
        OwnCase{"AppendedToStandardInput",
                {"-"},
                "abab",
                O_APPEND,
                true,
                1,
                "abab",
                "sorvel-recode: standard input: input file is output file\n"},
        OwnCase{"StandardInputAtItsEndAppendsNothing",
                {"-"},
                "abab",
                O_APPEND,
                true,
                0,
                "abab",
                "",
                true},
        // Bytes were left to read once the first input was written.
        OwnCase{"StandardInputAtItsEndGrownByAnEarlierInput",
                {"in.txt", "-"},
                "abab",
                O_APPEND,
                true,
                1,
                "ababbc",
                "sorvel-recode: standard input: input file is output file\n",
                true},
        OwnCase{"OpenForReadingAndWriting",
                {"own.txt"},
                "abab",
                O_RDWR,
                false,
                1,
                "abab",
                kOwnIsOutput},
        OwnCase{"AutoAppendedTo",
                {"--auto", "own.txt"},
                "abab",
                O_APPEND,
                false,
                1,
                "abab",
                kOwnIsOutput},
        OwnCase{"EmptyAppendedTo", {"own.txt"}, "", O_APPEND, false, 0, "", ""},
        // The shell has emptied it: nothing to read back, unless an earlier input grew it.
        OwnCase{"TruncatedFirst", {"own.txt", "in.txt"}, "abab", O_TRUNC, false, 0, "bc", ""},
        OwnCase{"GrownByAnEarlierInput",
                {"large.txt", "own.txt"},
                "abab",
                O_TRUNC,
                false,
                1,
                std::string(3 << 20, 'b'),
                kOwnIsOutput}),
    [](const testing::TestParamInfo<OwnCase>& info) { return info.param.name; });

// -o replaces the file only after the whole stream is read; a byte 26 ends
// that stream, so what follows it is in no file any more.
INSTANTIATE_TEST_SUITE_P(
    OutputFile, OutputIsAnInput,
    testing::Values(OwnCase{"CutInIt",
                            {"-o", "own.txt", "own.txt"},
                            "ab\x1atail",
                            0,
                            false,
                            0,
                            "bc",
                            "sorvel-recode: own.txt: warning: byte 26 (Ctrl+Z) at offset 2 ends "
                            "the input; nothing after it is converted, and the bytes after it are "
                            "not in own.txt, which was also an input\n"},
                    OwnCase{"CutBeforeIt",
                            {"-o", "own.txt", "cut.txt", "own.txt"},
                            "abab",
                            0,
                            false,
                            0,
                            "b",
                            "sorvel-recode: cut.txt: warning: byte 26 (Ctrl+Z) at offset 1 ends "
                            "the input; nothing after it is converted, and the bytes after it are "
                            "not in own.txt, which was also an input\n"},
                    OwnCase{"WholeWithoutACut",
                            {"-o", "own.txt", "in.txt", "own.txt"},
                            "abab",
                            0,
                            false,
                            0,
                            "bcbcbc",
                            ""}),
    [](const testing::TestParamInfo<OwnCase>& info) { return info.param.name; });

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

struct CheckCase {
  const char* name;
  std::string table;
  std::string reverse;  // none when empty
  int status;
  std::vector<std::string> findings;  // the lines of standard output
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckTableCommand : public testing::TestWithParam<CheckCase> {
 protected:
  TempDir dir_;
};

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
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(CheckTableCommandFailure, MissingReverseTableIsAFailure) {
  TempDir dir;
  WriteFileBytes("t.txt", SoundTable());
  const ToolResult r = RunTool({"-t", "t.txt", "--check-table", "--reverse", "none.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "sorvel-recode: none.txt: No such file or directory\n");
}

std::filesystem::path BuildTreeTables() {
  return (std::filesystem::path(SORVEL_RECODE).parent_path() / "../share/sorvel/tables")
      .lexically_normal();
}

TEST(RecodeCommandInfo, ShortAndLongHelpNameTheTablesFolder) {
  TempDir dir;
  const ToolResult help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: sorvel-recode [-t TABLE] [-o OUTPUT] [INPUT...]\n"));
  EXPECT_NE(help.out.find(" in " + BuildTreeTables().string() + "\n"), std::string::npos)
      << help.out;
  const ToolResult shortHelp = RunTool({"-h"});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
}

TEST(RecodeCommandInfo, VersionIsTheProjectVersion) {
  TempDir dir;
  for (const char* option : {"--version", "-V"}) {
    const ToolResult version = RunTool({option});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "sorvel-recode " SORVEL_PROJECT_VERSION "\n") << option;
  }
}

TEST(RecodeCommandInfo, ListTablesNamesEveryInstalledTableWithItsDescription) {
  TempDir dir;
  const ToolResult r = RunTool({"--list-tables"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SORVEL_EXAMPLE_TABLES)) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> listed;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    listed.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(listed, names);
  EXPECT_NE(r.out.find("koi8-r_to_cp1251        KOI8-R -> WINDOWS-1251, made by generate.py from "
                       "iconv\n"),
            std::string::npos)
      << r.out;
}

// A copy of the executable with no share/sorvel/tables beside its folder.
TEST(RecodeCommandInfo, ListTablesWithoutTheFolderIsAFailure) {
  TempDir dir;
  std::filesystem::create_directory("bin");
  std::filesystem::copy_file(SORVEL_RECODE, "bin/sorvel-recode");
  const ToolResult r = RunTool({"--list-tables"}, "",
                               Streams{.program = (dir.path() / "bin/sorvel-recode").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "sorvel-recode: " + (dir.path() / "share/sorvel/tables").string() +
                       ": No such file or directory\n");
}

TEST(RecodeCommandInfo, FailedWriteOfEveryReportIsReported) {
  TempDir dir;
  WriteFileBytes("tab.txt", kTable);
  for (const char* option : {"--help", "-V", "--list-tables", "--show-table", "--check-table"}) {
    const ToolResult r = RunTool({option}, "", "/dev/full");
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.err, "sorvel-recode: standard output: No space left on device\n") << option;
  }
}

TEST(RecodeCommandInPlace, OutputMayBeTheInputFile) {
  TempDir dir;
  WriteFileBytes("tab.txt", kTable);
  // Larger than any block, so a truncated input would show.
  std::string text(5 << 20, 'a');
  text += "tail";
  WriteFileBytes("in.txt", text);
  const ToolResult r = RunTool({"-o", "in.txt", "in.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ReadFileBytes("in.txt") == std::string(5 << 20, 'b') + "tbil");
}

TEST(RecodeCommandInPlace, OutputMayBeTheSecondOfSeveralInputs) {
  TempDir dir;
  WriteFileBytes("tab.txt", kTable);
  WriteFileBytes("head.txt", "x");
  std::string text(5 << 20, 'a');
  WriteFileBytes("in.txt", text);
  const ToolResult r = RunTool({"-o", "in.txt", "head.txt", "in.txt", "in.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ReadFileBytes("in.txt") == "y" + std::string(10 << 20, 'b'));
}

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
