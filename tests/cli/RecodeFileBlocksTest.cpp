// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file large enough to be read and mapped on two threads: the same
// output, byte-26 warning, failures and file offset as reading it in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "Privileges.h"
#include "RecodeTexts.h"
#include "TempDir.h"
#include "ToolRunner.h"
#include "UserProgram.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;
// Above the size from which the tool starts a second thread.
constexpr std::size_t kSize = 18 * kBlock + 5;

std::string TextWith(std::optional<std::size_t> end) {
  std::mt19937 random(11);
  std::string text(kSize, '\0');
  for (char& c : text) {
    c = static_cast<char>(random() % 256);
    if (c == '\x1a') c = 'a';
  }
  if (end) text[*end] = '\x1a';
  return text;
}

// kSampleTable, or with x giving two bytes, for which the blocks read less at
// a time.
const std::string kExpandingTable = "4 x gives yz\r\nab\r\nbc\r\nxy\r\nxz\r\n";

// The table by its definition, up to the byte 26.
std::string ImageOf(const std::string& text, bool expanding) {
  std::string image;
  for (const char c : text.substr(0, text.find('\x1a'))) {
    if (c == 'x' && expanding)
      image += "yz";
    else
      image += c == 'a' ? 'b' : c == 'b' ? 'c' : c == 'x' ? 'y' : c;
  }
  return image;
}

std::string WarningFor(const std::string& input, const std::string& text) {
  const std::size_t end = text.find('\x1a');
  return end == std::string::npos ? "" : CutWarning(input, static_cast<int>(end));
}

// Where the byte 26 lies, and whether the table expands a byte.
using BlocksCase = std::tuple<std::optional<std::size_t>, bool>;

class RecodeFileBlocks : public testing::TestWithParam<BlocksCase> {
 protected:
  void SetUp() override {
    WriteFileBytes("tab.txt", expanding_ ? kExpandingTable : kSampleTable);
    text_ = TextWith(std::get<0>(GetParam()));
    WriteFileBytes("in", text_);
  }
  std::string ImageOf(const std::string& text) const { return ::ImageOf(text, expanding_); }
  TempDir dir_;
  const bool expanding_ = std::get<1>(GetParam());
  std::string text_;
};

TEST_P(RecodeFileBlocks, NamedInputStandardInputAndOutputFileGiveTheBytesOfReadingInTurn) {
  const std::string expected = ImageOf(text_);
  const ToolResult named = RunTool({"in"});
  EXPECT_EQ(named.status, 0);
  EXPECT_TRUE(named.out == expected) << named.out.size() << " bytes, not " << expected.size();
  EXPECT_EQ(named.err, WarningFor("in", text_));
  const ToolResult regularStdin = RunTool({}, text_);
  EXPECT_EQ(regularStdin.status, 0);
  EXPECT_TRUE(regularStdin.out == expected);
  EXPECT_EQ(regularStdin.err, WarningFor("standard input", text_));
  const ToolResult toFile = RunTool({"-o", "out", "in"});
  EXPECT_EQ(toFile.status, 0);
  EXPECT_TRUE(ReadFileBytes("out") == expected);
}

// Standard input shared with a command after the tool: it goes on where reading
// in turn, a MiB a read, would have left it, from wherever it was started.
TEST_P(RecodeFileBlocks, SharedStandardInputIsLeftWhereReadingInTurnLeavesIt) {
  constexpr std::size_t kSkipped = 1000;
  const std::string command = "{ dd bs=1000 count=1 of=/dev/null status=none; " +
                              std::string(kRecodeTool) + " > out 2> err; cat > rest; } < in";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string read = text_.substr(kSkipped);
  const std::size_t end = read.find('\x1a');
  const std::size_t left =
      end == std::string::npos ? read.size() : std::min(read.size(), (end / kBlock + 1) * kBlock);
  EXPECT_TRUE(ReadFileBytes("out") == ImageOf(read));
  EXPECT_EQ(ReadFileBytes("err"), WarningFor("standard input", read));
  EXPECT_TRUE(ReadFileBytes("rest") == read.substr(left))
      << ReadFileBytes("rest").size() << " bytes left, not " << read.size() - left;
}

bool HaveStrace() { return std::system("strace -o /dev/null true 2>/dev/null") == 0; }

// The block reads in strace's logs of each thread: how many were made, and the
// offsets of those it made fail. A block read asks for whole pages, or for the
// rest of its block after a short read (the last block, before the end of the
// file); the loader's reads do neither.
struct BlockReads {
  std::size_t made = 0;
  std::vector<std::size_t> failed;
};

BlockReads BlockReadsLogged(const std::string& prefix) {
  static const std::regex read(R"(pread64\(\d+, [^,]*, (\d+), (\d+)\)\s*= (-1 EIO)?)");
  BlockReads reads;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (!entry.path().filename().string().starts_with(prefix)) continue;
    const std::string log = ReadFileBytes(entry.path().string());
    for (std::sregex_iterator it(log.begin(), log.end(), read), end; it != end; ++it) {
      const std::size_t size = std::stoull((*it)[1].str());
      const std::size_t offset = std::stoull((*it)[2].str());
      if (size % 4096 != 0 && (offset + size) % 4096 != 0) continue;
      ++reads.made;
      if ((*it)[3].matched) reads.failed.push_back(offset);
    }
    std::filesystem::remove(entry.path());
  }
  return reads;
}

// A read fails at one call, or at every call from there on, whichever thread
// makes it: the blocks before the first failing one come out and the failure
// is reported, unless the byte 26 came first, when the run is whole.
TEST_P(RecodeFileBlocks, AFailingReadComesOutAtTheFirstFailingBlockNeverAfterTheByte26) {
  if (!HaveStrace()) GTEST_SKIP() << "no usable strace";
  // The loader's own two reads by offset come first.
  for (const std::string when : {"3", "4", "5", "6", "9", "4+", "7+"}) {
    SCOPED_TRACE("when=" + when);
    Streams streams;
    streams.program = "/usr/bin/strace";
    streams.environment = {
        "ASAN_OPTIONS=detect_leaks=0"};  // a leak checker cannot work under ptrace
    const ToolResult r = RunTool({"-ff", "-qq", "-o", "log", "-e", "trace=pread64", "-e",
                                  "inject=pread64:error=EIO:when=" + when, kRecodeTool, "in"},
                                 "", streams);
    BlockReads reads = BlockReadsLogged("log");
    EXPECT_GT(reads.made, 0u) << "the file was not read in blocks";
    // A run that ended early may have made no failing call, and a thread may
    // read a block past the end before the last block ends the run: reading
    // in turn makes no such read. It does make the one at the end, which
    // finds no more bytes, and its failure is reported.
    std::vector<std::size_t>& failed = reads.failed;
    std::erase_if(failed, [](std::size_t offset) { return offset > kSize; });
    const std::size_t first =
        failed.empty() ? kSize : *std::min_element(failed.begin(), failed.end());
    const std::size_t end = text_.find('\x1a');
    if (failed.empty() || (end != std::string::npos && end < first)) {
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(r.out == ImageOf(text_));
      EXPECT_EQ(r.err, WarningFor("in", text_));
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(r.out == ImageOf(text_.substr(0, first)))
          << r.out.size() << " bytes, the first failing block at " << first;
      EXPECT_EQ(r.err, "sorvel-recode: in: Input/output error\n");
    }
  }
}

// Where no thread may be started (RLIMIT_NPROC, which binds an ordinary user),
// the file is read in turn.
TEST_P(RecodeFileBlocks, WithoutThreadsTheFileIsReadInTurn) {
  // The build may be out of nobody's reach (a clone in root's home): a copy of the tool.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
  const UserProgram tool = CopyForUser(kRecodeTool, dir_.path() / "programs", kNobody, kNogroup);
  if (tool.path.empty()) GTEST_SKIP() << tool.why;
  GiveTo(".", kNobody, kNogroup);
  const std::string expected = ImageOf(text_);
  const std::string outcome = AsUser(kNobody, kNogroup, [&] {
    Streams streams;
    streams.program = "/usr/bin/prlimit";
    // A leak checker needs a thread of its own at the end, which the limit refuses.
    streams.environment = {"ASAN_OPTIONS=detect_leaks=0"};
    const ToolResult r = RunTool({"--nproc=1", tool.path, "in"}, "", streams);
    if (r.status != 0) return "status " + std::to_string(r.status) + ": " + r.err;
    if (r.out != expected) return "output of " + std::to_string(r.out.size()) + " bytes";
    return r.err;
  });
  EXPECT_EQ(outcome, WarningFor("in", text_));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RecodeFileBlocks,
    testing::Combine(testing::Values(std::nullopt, std::optional<std::size_t>(0),
                                     std::optional<std::size_t>(kBlock - 1),
                                     std::optional<std::size_t>(kBlock + kBlock / 2 + 1),
                                     std::optional<std::size_t>(3 * kBlock + 5),
                                     std::optional<std::size_t>(kSize - 1)),
                     testing::Bool()));

}  // namespace
