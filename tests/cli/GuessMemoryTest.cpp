// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "CaseTable.h"
#include "Charsets.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using GuessMemory = InTempDir;

// Thirty tables of the user's at depth 2 are 1,600 chains of 64 KiB each:
// the guess keeps their scores, not their results.
TEST_F(GuessMemory, DepthTwoWithManyTablesKeepsScoresNotResults) {
  std::string text;
  while (text.size() < (80u << 10)) {
    text +=
        EncodeAs("Широкая электрификация южных губерний даст мощный толчок подъёму.\r\n", "CP866");
  }
  WriteFileBytes("in.txt", text);
  std::vector<std::string> args = {"--guess", "--depth", "2"};
  for (int t = 0; t < 30; ++t) {
    std::string table = "1 swap\r\n";
    table += static_cast<char>(0x80 + t);
    table += static_cast<char>(0xA0 + t);
    table += "\r\n";
    WriteFileBytes("t" + std::to_string(t) + ".txt", table);
    args.push_back("-t");
    args.push_back("./t" + std::to_string(t) + ".txt");
  }
  args.push_back("in.txt");
  const ToolResult run = RunTool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\t')).substr(0, 15), "cp866_to_cp1251");
  EXPECT_LT(run.peakMemoryKiB, 40 << 10) << "KiB at the most";
}

}  // namespace
