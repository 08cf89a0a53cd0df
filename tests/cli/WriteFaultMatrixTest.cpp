// SPDX-License-Identifier: GPL-3.0-or-later
// Every system call of the writing path fails, or the process is killed there,
// at each of its first calls: whatever happens, one complete version of the
// output, old or new, is on the disk under a name the user can find, and the
// status and message say which. strace makes the fault, without a seam.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ToolRunner.h"

namespace {

namespace fs = std::filesystem;

// How the output is written: renamed over, written into because it has another
// name, or written into when it is the input too.
enum class Path { kRename, kInPlace, kOwnInput };
struct MatrixCase {
  Path path;
  bool longer;  // the new content longer than the old
  const char* call;
};
void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.call; }

constexpr const char* kCalls[] = {
    "openat",    "read",      "write",     "pread64",    "pwrite64",  "fsync",
    "fdatasync", "fallocate", "ftruncate", "flock",      "fchown",    "fchmod",
    "linkat",    "renameat",  "unlinkat",  "newfstatat", "fsetxattr", "sync_file_range"};
// Each at one call, and EIO also at every call from there on (a disk that
// stays broken, so that finishing from the copy fails too).
constexpr const char* kFaults[] = {"error=EIO", "error=ENOSPC", "signal=SIGKILL"};
constexpr const char* kLastingFault = "error=EIO";
constexpr int kFirstCalls = 12;

// Over several copy blocks, so that a fault can come in the middle.
constexpr std::size_t kShort = (1u << 20) + 4321;
constexpr std::size_t kLong = 3 * (1u << 20) + 77;

bool HaveStrace() { return std::system("strace -o /dev/null true 2>/dev/null") == 0; }

class WriteFaultMatrix : public testing::TestWithParam<MatrixCase> {
 protected:
  void SetUp() override {
    if (!HaveStrace()) GTEST_SKIP() << "no usable strace";
    fs::create_directory("home");
    fs::create_directory("tmp");
    fs::current_path("home");
    WriteFileBytes("T", "1\r\nab\r\n");
  }
  void TearDown() override { fs::current_path(dir_.path()); }

  const std::string& target() const { return GetParam().path == Path::kOwnInput ? input_ : out_; }

  // Fresh files for one run: the old output, and the input whose image is `new_`.
  void Prepare() {
    const MatrixCase& c = GetParam();
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path().filename() != "T") fs::remove(entry.path());
    }
    for (const auto& entry : fs::directory_iterator("../tmp")) fs::remove(entry.path());
    const std::size_t newSize = c.longer ? kLong : kShort;
    const std::size_t oldSize = c.longer ? kShort : kLong;
    new_ = std::string(newSize, 'b');
    if (c.path == Path::kOwnInput) {
      old_ = std::string(newSize, 'a');  // the input: its image is the new content
      WriteFileBytes(input_, old_);
    } else {
      old_ = std::string(oldSize, 'x');
      WriteFileBytes(out_, old_);
      WriteFileBytes(input_, std::string(newSize, 'a'));
    }
    if (c.path != Path::kRename) fs::create_hard_link(target(), "other-name");
  }

  ToolResult RunUnder(const std::string& inject) {
    Streams streams;
    streams.program = "/usr/bin/strace";
    return RunTool({"-f", "-qq", "-o", "/dev/null", "-e", "inject=" + inject, kRecodeTool, "-t",
                    "T", "-o", target(), input_},
                   "", streams);
  }

  // The files of this run besides the table, the input, the output, its other
  // name and the runner's standard streams.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const char* folder : {".", "../tmp"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        const bool runners = name == ".stdin" || name == ".stdout" || name == ".stderr";
        if (!runners && name != "T" && name != input_ && name != out_ && name != "other-name") {
          names.push_back(entry.path().string());
        }
      }
    }
    return names;
  }

  // What became of one run, for the summary line of each case.
  enum Outcome { kNew, kOldKept, kCopyNamed, kKilledOld, kKilledNew, kKilledCopyLeft, kOutcomes };

  Outcome CheckPromise(const std::string& inject) {
    const ToolResult r = RunUnder(inject);
    const std::string now = ReadFileBytes(target());
    const std::vector<std::string> others = Others();
    SCOPED_TRACE(inject + ", status " + std::to_string(r.status) + ": " + r.err);
    if (GetParam().path != Path::kRename) {
      EXPECT_EQ(ReadFileBytes("other-name"), now) << "the other name is the same file";
    }
    if (r.status == 0) {
      EXPECT_EQ(now, new_);
      // Only a copy that the warning names may stay.
      std::smatch warned;
      if (std::regex_search(r.err, warned, std::regex("staged copy (\\S+) could not be removed"))) {
        EXPECT_EQ(others, std::vector<std::string>{warned[1]});
        EXPECT_EQ(ReadFileBytes(warned[1]), new_);
        return kNew;
      }
      EXPECT_EQ(others, std::vector<std::string>{});
      return kNew;
    }
    const bool killed = r.status == 128 + SIGKILL;
    // A write that keeps failing fails the message too.
    const bool silenced = inject.starts_with("write:") && inject.ends_with("+");
    if (!killed && !silenced) {
      EXPECT_NE(r.err.find("sorvel-recode: "), std::string::npos);
    }
    // A copy the message names, or one a kill left, holds the whole new content.
    std::smatch named;
    const bool namesACopy =
        std::regex_search(r.err, named, std::regex("the complete new content is in (\\S+)"));
    if (namesACopy) {
      EXPECT_EQ(ReadFileBytes(named[1]), new_) << named[1];
      EXPECT_EQ(others.size(), 1u);
      return kCopyNamed;
    }
    if (killed) {
      for (const std::string& other : others) {
        EXPECT_EQ(ReadFileBytes(other), new_) << "left by the kill: " << other;
      }
      if (!others.empty()) return kKilledCopyLeft;
      EXPECT_TRUE(now == old_ || now == new_) << "killed with neither version whole";
      return now == old_ ? kKilledOld : kKilledNew;
    }
    EXPECT_EQ(now, old_) << "a failure reported without a copy keeps the old bytes";
    EXPECT_EQ(others, std::vector<std::string>{});
    return kOldKept;
  }

  TempDir dir_;
  const std::string input_ = "in";
  const std::string out_ = "out";
  std::string old_, new_;
};

TEST_P(WriteFaultMatrix, OneWholeVersionAlwaysHasAName) {
  setenv("TMPDIR", (dir_.path() / "tmp").c_str(), 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // a leak checker cannot work under ptrace
  const std::string call = GetParam().call;
  int outcomes[kOutcomes] = {};
  for (int when = 1; when <= kFirstCalls; ++when) {
    const std::string at = ":when=" + std::to_string(when);
    for (const char* fault : kFaults) {
      Prepare();
      ++outcomes[CheckPromise(call + ":" + fault + at)];
    }
    Prepare();
    ++outcomes[CheckPromise(call + ":" + kLastingFault + at + "+")];
  }
  std::cout << "outcomes: new " << outcomes[kNew] << ", old kept " << outcomes[kOldKept]
            << ", copy named " << outcomes[kCopyNamed] << ", killed: old " << outcomes[kKilledOld]
            << ", new " << outcomes[kKilledNew] << ", copy left " << outcomes[kKilledCopyLeft]
            << "\n";
  unsetenv("TMPDIR");
}

std::vector<MatrixCase> AllCases() {
  std::vector<MatrixCase> cases;
  for (Path path : {Path::kRename, Path::kInPlace, Path::kOwnInput}) {
    for (bool longer : {false, true}) {
      for (const char* call : kCalls) cases.push_back({path, longer, call});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Calls, WriteFaultMatrix, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<MatrixCase>& info) {
                           const MatrixCase& c = info.param;
                           const char* path = c.path == Path::kRename    ? "Rename"
                                              : c.path == Path::kInPlace ? "InPlace"
                                                                         : "OwnInput";
                           return std::string(path) + (c.longer ? "Longer_" : "Shorter_") + c.call;
                         });

}  // namespace
