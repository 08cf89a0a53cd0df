// SPDX-License-Identifier: GPL-3.0-or-later
// Root writes a file in a folder that another user may swap for a link: the
// swap comes at the worst moment (the tool is stopped right after it opened
// the target, held there by strace), and root's own files elsewhere stay as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "ToolRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// strace's children now: the tool, and for a moment at its start a child of
// strace's own that tries what ptrace can do.
std::vector<pid_t> ChildrenOf(pid_t strace) {
  std::ifstream children("/proc/" + std::to_string(strace) + "/task/" + std::to_string(strace) +
                         "/children");
  std::vector<pid_t> pids;
  for (pid_t child = 0; children >> child;) pids.push_back(child);
  return pids;
}

// Whether `pid` sits in an fcntl on a descriptor of its own (not 0, 1 or 2).
bool InFcntlOnAFileOfItsOwn(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, fd;
  return syscall >> number >> fd && number == std::to_string(SYS_fcntl) && fd != "0x0" &&
         fd != "0x1" && fd != "0x2";
}

// Until the tool sits in the fcntl on the target, where strace holds it;
// false when strace ends first. A loaded machine may take long to get there,
// so there is no shorter limit than the run's own.
bool WaitUntilInFcntlOnTheTarget(pid_t strace) {
  for (;;) {
    for (const pid_t child : ChildrenOf(strace)) {
      if (InFcntlOnAFileOfItsOwn(child)) return true;
    }
    if (waitpid(strace, nullptr, WNOHANG) != 0) return false;
    std::this_thread::sleep_for(1ms);
  }
}

TEST(OutputFolderRace, FolderSwappedAfterTheTargetWasOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "the case is root's write";
  if (std::system("strace -o /dev/null true 2>/dev/null") != 0) GTEST_SKIP() << "no usable strace";
  TempDir dir;
  fs::create_directories("docs");
  WriteFileBytes("docs/f", "the user's");
  fs::create_directory("secret");
  fs::permissions("secret", fs::perms::owner_all);
  WriteFileBytes("secret/f", "root's own");
  ::chmod("secret/f", 0600);
  WriteFileBytes("T", "1\r\nab\r\n");
  WriteFileBytes("in", "aaaa");

  const pid_t strace = fork();
  if (strace == 0) {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // a leak checker cannot work under ptrace
    // The fourth fcntl is the first on the opened target (after three on the
    // standard descriptors): the tool is held there for a while.
    execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e",
           "inject=fcntl:delay_enter=5000000:when=4", kRecodeTool, "-t", "T", "-o", "docs/f", "in",
           nullptr);
    _exit(127);
  }
  alarm(120);  // the whole case, on however loaded a machine
  ASSERT_TRUE(WaitUntilInFcntlOnTheTarget(strace)) << "the tool ended before the fcntl";
  fs::rename("docs", "docs-was");
  fs::create_directory_symlink("secret", "docs");
  int status = 0;
  ASSERT_EQ(waitpid(strace, &status, 0), strace);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  EXPECT_EQ(ReadFileBytes("secret/f"), "root's own");
  struct stat st {};
  ASSERT_EQ(::stat("secret/f", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFileBytes("docs-was/f"), "bbbb") << "the file that was opened gets the content";
  for (const auto& entry : fs::directory_iterator("secret")) {
    EXPECT_EQ(entry.path().filename(), "f") << "nothing left in root's folder";
  }
}

}  // namespace
