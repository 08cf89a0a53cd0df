#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "TableBuilder.h"
#include "TempDir.h"

namespace {

using namespace std::string_literals;

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the real sorvel-recode in the current folder, `stdinBytes` as its input.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& stdinBytes = "") {
  WriteFileBytes(".stdin", stdinBytes);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(".stdin", O_RDONLY);
    const int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(SORVEL_RECODE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SORVEL_RECODE, argv.data());
    _exit(127);
  }
  ToolResult result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFileBytes(".stdout");
  result.err = ReadFileBytes(".stderr");
  return result;
}

struct ToolCase {
  const char* name;
  std::vector<std::string> args;
  std::string stdinBytes;
  int status;
  std::string out;  // standard output, or the file "out.txt" when -o out.txt is given
  std::string err;  // a prefix of standard error
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

const std::string kTable = "3 sample\r\nab\r\nbc\r\nxy\r\n";
const std::string kTableWithRepeat = "2\r\naX\r\naY\r\n";

class RecodeCommand : public testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    WriteFileBytes("tab.txt", kTable);
    WriteFileBytes("repeat.txt", kTableWithRepeat);
    WriteFileBytes("bad.txt", "many\r\nab\r\n");
    WriteFileBytes("in.txt", "abcx\r\n\xe0");
    WriteFileBytes("out.txt", "an earlier and longer output");
  }
  TempDir dir_;
};

TEST_P(RecodeCommand, OptionsStreamsAndErrors) {
  const ToolCase& c = GetParam();
  const ToolResult r = RunTool(c.args, c.stdinBytes);
  EXPECT_EQ(r.status, c.status) << r.err;
  const bool toFile = std::find(c.args.begin(), c.args.end(), "out.txt") != c.args.end();
  EXPECT_EQ(toFile ? ReadFileBytes("out.txt") : r.out, c.out);
  EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecodeCommand,
    testing::Values(
        ToolCase{"FileToStandardOutput", {"in.txt"}, "", 0, "bccy\r\n\xe0", ""},
        ToolCase{"StandardInputWhenAbsent", {}, "ab", 0, "bc", ""},
        ToolCase{"StandardInputAsDash", {"-t", "tab.txt", "-"}, "xa", 0, "yb", ""},
        ToolCase{"OutputFileReplacedWhole", {"-o", "out.txt", "in.txt"}, "", 0, "bccy\r\n\xe0", ""},
        ToolCase{"OutputDashIsStandardOutput", {"-o", "-"}, "b", 0, "c", ""},
        ToolCase{"LongOptions", {"--table=repeat.txt", "--output", "-"}, "ab", 0, "XYb", ""},
        ToolCase{"OneToManyInTableOrder", {"-t", "repeat.txt"}, "aa", 0, "XYXY", ""},
        ToolCase{"StopsAtByteTwentySix",
                 {},
                 "ab\x1a"
                 "ab",
                 0,
                 "bc",
                 ""},
        ToolCase{"EmptyInput", {}, "", 0, "", ""},
        ToolCase{"LeadingTwentySix",
                 {"-t", "repeat.txt"},
                 "\x1a"
                 "a",
                 0,
                 "",
                 ""},
        ToolCase{"NoLineEndRule", {}, "\n\r\0"s, 0, "\n\r\0"s, ""},
        ToolCase{"ShowTable", {"--show-table"}, "", 0, " a-b b-c x-y ", ""},
        ToolCase{
            "ShowTableOfOtherTable", {"-t", "repeat.txt", "--show-table"}, "", 0, " a-X a-Y ", ""},
        ToolCase{"MissingTable",
                 {"-t", "none.txt"},
                 "ab",
                 1,
                 "",
                 "sorvel-recode: none.txt: File not found\n"},
        ToolCase{"InvalidTable",
                 {"-t", "bad.txt"},
                 "ab",
                 1,
                 "",
                 "sorvel-recode: bad.txt: Invalid numeric input\n"},
        ToolCase{"TableIsAFolder", {"-t", "."}, "ab", 1, "", "sorvel-recode: .: "},
        ToolCase{
            "MissingInput", {"none.txt"}, "", 1, "", "sorvel-recode: none.txt: File not found\n"},
        ToolCase{"OutputInMissingFolder",
                 {"-o", "no/out.txt", "in.txt"},
                 "",
                 1,
                 "",
                 "sorvel-recode: no/out.txt: File not found\n"},
        ToolCase{"FullDevice",
                 {"-o", "/dev/full", "in.txt"},
                 "",
                 1,
                 "",
                 "sorvel-recode: /dev/full: Disk full\n"},
        ToolCase{"UnknownOption", {"-x"}, "", 2, "", "sorvel-recode: unknown option -x\nUsage:"},
        ToolCase{"MissingArgument", {"-t"}, "", 2, "", "sorvel-recode: -t needs an argument\n"},
        ToolCase{"TwoInputs", {"in.txt", "in.txt"}, "", 2, "", "sorvel-recode: one INPUT"},
        ToolCase{
            "InputWithShowTable", {"--show-table", "in.txt"}, "", 2, "", "sorvel-recode: one"}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

TEST(RecodeCommandInfo, HelpAndVersion) {
  TempDir dir;
  const ToolResult help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: sorvel-recode [-t TABLE] [-o OUTPUT] [INPUT]\n"));
  const ToolResult version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "sorvel-recode 2.2.0\n");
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
}

}  // namespace
