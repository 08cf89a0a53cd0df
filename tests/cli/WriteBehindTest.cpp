// SPDX-License-Identifier: GPL-3.0-or-later
// The disk writes of a new output file are started while it is written, one
// range after the other, never waited for, where they must start before the
// run ends anyway: the file is synced, or renamed over an old one on ext4.
// A kernel that cannot start them leaves them to the end, and one that says
// the bytes are lost fails the run with the old file kept. strace logs and
// fails the calls.
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ToolRunner.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = std::size_t{1} << 20;
const std::string kTable = "1 a gives b\r\nab\r\n";

bool FolderIsExt4() {
  struct statfs fs {};
  return ::statfs(".", &fs) == 0 && fs.f_type == EXT4_SUPER_MAGIC;
}

bool HaveStrace() { return std::system("strace -o /dev/null true 2>/dev/null") == 0; }

struct Range {
  std::string fd;
  std::uint64_t offset, length;
  std::string flags, result;
};

std::vector<Range> RangesLogged(const std::string& log) {
  static const std::regex kCall(
      R"(sync_file_range\((\d+), (\d+), (\d+), ([A-Z_|]+)\)\s+= (-?\d+(?: \w+)?))");
  std::vector<Range> ranges;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, kCall)) continue;
    ranges.push_back({m[1], std::stoull(m[2]), std::stoull(m[3]), m[4], m[5]});
  }
  return ranges;
}

ToolResult RunTraced(const std::vector<std::string>& args, const std::string& inject = "") {
  Streams streams;
  streams.program = "/usr/bin/strace";
  streams.environment = {"ASAN_OPTIONS=detect_leaks=0"};  // a leak checker cannot work under ptrace
  std::vector<std::string> all = {"-f", "-qq", "-o", "log", "-e", "trace=sync_file_range"};
  if (!inject.empty()) all.insert(all.end(), {"-e", "inject=sync_file_range:" + inject});
  all.push_back(kRecodeTool);
  all.insert(all.end(), args.begin(), args.end());
  return RunTool(all, "", streams);
}

class WriteBehind : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveStrace()) GTEST_SKIP() << "no usable strace";
    WriteFileBytes("tab.txt", kTable);
  }
  // An input of `size` bytes, and its image.
  std::string Input(std::size_t size) {
    std::string text(size, 'a');
    for (std::size_t i = 0; i < size; i += 7) text[i] = 'c';
    WriteFileBytes("in", text);
    std::string image = text;
    for (char& c : image) c = c == 'a' ? 'b' : c;
    return image;
  }
  TempDir dir_;
};

// How the output is written: a new file, renamed over an old one, written
// into an old one that has another name, or over the input itself (synced).
enum class Output { kNew, kOverFile, kHardLinked, kOwnInput };
struct RangesCase {
  std::size_t size;  // above 18 MiB, read on several threads
  Output output;
};

TEST_F(WriteBehind, StartsTheWritesOfTheWholeNewFileInOrderWhereTheyComeAnyway) {
  for (const RangesCase c :
       {RangesCase{5 * kMiB + 123, Output::kNew}, RangesCase{5 * kMiB + 123, Output::kOverFile},
        RangesCase{19 * kMiB + 5, Output::kOverFile}, RangesCase{kMiB - 1, Output::kOverFile},
        RangesCase{3 * kMiB + 1, Output::kHardLinked},
        RangesCase{3 * kMiB + 1, Output::kOwnInput}}) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, way " + std::to_string(int(c.output)));
    const std::string image = Input(c.size);
    for (const char* name : {"out", "other-name"}) fs::remove(name);
    if (c.output != Output::kNew) WriteFileBytes("out", std::string(3 * kMiB, 'x'));
    if (c.output == Output::kHardLinked) fs::create_hard_link("out", "other-name");
    const std::string target = c.output == Output::kOwnInput ? "in" : "out";
    const ToolResult r = RunTraced({"-t", "tab.txt", "-o", target, "in"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadFileBytes(target) == image);
    const std::vector<Range> ranges = RangesLogged("log");
    const bool started = c.output == Output::kOverFile ? FolderIsExt4() : c.output != Output::kNew;
    if (!started || c.size < kMiB) {
      EXPECT_EQ(ranges.size(), 0u);
      continue;
    }
    // Each range starts where the one before ended, once a window was written.
    std::uint64_t end = 0;
    for (const Range& range : ranges) {
      EXPECT_EQ(range.fd, ranges.front().fd);
      EXPECT_EQ(range.offset, end);
      EXPECT_GE(range.length, kMiB);
      EXPECT_EQ(range.flags, "SYNC_FILE_RANGE_WRITE");
      EXPECT_EQ(range.result, "0");
      end = range.offset + range.length;
    }
    EXPECT_LE(end, c.size);
    EXPECT_GT(end + kMiB, c.size) << "the writes of a whole window were not started";
  }
}

TEST_F(WriteBehind, LeavesOutputsThatAreNoNewFileAlone) {
  Input(3 * kMiB);
  for (const char* output : {"/dev/null", "-"}) {
    SCOPED_TRACE(output);
    const ToolResult r = RunTraced({"-t", "tab.txt", "-o", output, "in"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(RangesLogged("log").size(), 0u);
  }
}

// What the kernel answers at the first start of writes.
struct AnswerCase {
  const char* error;
  const char* message;  // "": the run succeeds and starts no more writes
};

// Into a file with another name, whose new content is synced on any file system.
TEST_F(WriteBehind, AKernelThatCannotStartWritesLeavesThemToTheEndOneThatLosesBytesFails) {
  const std::string image = Input(4 * kMiB + 9);
  const std::string old(2 * kMiB, 'x');
  WriteFileBytes("out", old);
  fs::create_hard_link("out", "other-name");
  for (const AnswerCase c :
       {AnswerCase{"ENOSYS", ""}, AnswerCase{"EINVAL", ""}, AnswerCase{"EPERM", ""},
        AnswerCase{"EIO", "Input/output error"}, AnswerCase{"EDQUOT", "Disk quota exceeded"}}) {
    SCOPED_TRACE(c.error);
    WriteFileBytes("out", old);
    const ToolResult r = RunTraced({"-t", "tab.txt", "-o", "out", "in"},
                                   std::string("error=") + c.error + ":when=1");
    const std::vector<Range> ranges = RangesLogged("log");
    ASSERT_FALSE(ranges.empty());
    EXPECT_NE(ranges.front().result.find(c.error), std::string::npos);
    if (*c.message == '\0') {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(ReadFileBytes("out") == image);
      EXPECT_EQ(ranges.size(), 1u) << "writes started after the kernel could not";
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("sorvel-recode: out: ") + c.message + "\n");
      EXPECT_TRUE(ReadFileBytes("out") == old);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename();
      if (name.starts_with(".sorvel-")) left.push_back(name);
    }
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

}  // namespace
