// SPDX-License-Identifier: GPL-3.0-or-later
// An output that is also an input: through standard output, through -o, and in place.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseTable.h"
#include "RecodeTexts.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

// Standard output or -o leading to an input, "own.txt".
struct OwnCase : NamedCase<OwnCase> {
  std::vector<std::string> args;
  std::string own;  // the content of own.txt before the run
  int stdoutFlags;  // how standard output is opened on own.txt; 0: not at all
  bool stdinFromOwn;
  int status;
  std::string ownAfter;
  std::string err;
  bool stdinAtEnd = false;
};

using OutputIsAnInput = CaseTest<OwnCase>;

TEST_P(OutputIsAnInput, StatusFileAndStandardError) {
  const OwnCase& c = GetParam();
  WriteFileBytes("tab.txt", kSampleTable);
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
    CaseName());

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
    CaseName());

TEST(RecodeCommandInPlace, OutputMayBeTheInputFile) {
  TempDir dir;
  WriteFileBytes("tab.txt", kSampleTable);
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
  WriteFileBytes("tab.txt", kSampleTable);
  WriteFileBytes("head.txt", "x");
  std::string text(5 << 20, 'a');
  WriteFileBytes("in.txt", text);
  const ToolResult r = RunTool({"-o", "in.txt", "head.txt", "in.txt", "in.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ReadFileBytes("in.txt") == "y" + std::string(10 << 20, 'b'));
}

}  // namespace
