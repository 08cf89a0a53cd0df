// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's output file beyond the table of cases: links planted in shared
// folders, pipes, flushes, locks, signals during a long write, and the window
// program with its standard descriptors closed.
#include "OutputFileSafety.h"

namespace {

using namespace output_file;

// The attack of a planted link in a shared sticky folder: the kernel refuses
// to follow another user's link there, as long as the link is opened, not read.
TEST_F(OutputFileSafety, LinkPlantedInAStickyFolderIsNotFollowed) {
  std::ifstream setting("/proc/sys/fs/protected_symlinks");
  int protectedSymlinks = 0;
  setting >> protectedSymlinks;
  if (protectedSymlinks != 1) GTEST_SKIP() << "fs.protected_symlinks is off on this machine";
  MakeFolder("rootonly", 0700);
  MakeFile("rootonly/secret", "secret", 0, 0, 0600);
  MakeFolder("sticky", 01777);
  MakeLink("sticky/report", (dir_ / "home/rootonly/secret"), kUser);
  const Result r = RunTool(SORVEL_RECODE, {{"-t", "T", "-o", "sticky/report"}, "abab", 0, {}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "sorvel-recode: sticky/report: Permission denied\n");
  EXPECT_EQ(ReadFileBytes("rootonly/secret"), "secret");
}

TEST_F(OutputFileSafety, PipeIsWrittenLikeAShellRedirection) {
  ASSERT_EQ(mkfifo("p", 0666), 0);
  std::string got;
  std::thread reader([&] { got = ReadFileBytes("p"); });
  const Result r = RunTool(SORVEL_RECODE, {{"-t", "T", "-o", "p"}, "abab", 0, {}});
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(got, "baba");
}

// fsync is seen at the system call: only where the output is the input or is
// written into the existing file.
TEST_F(OutputFileSafety, FlushesOnlyWhereTheOnlyCopyIsOverwritten) {
  if (system("strace -o /dev/null true 2>/dev/null") != 0) GTEST_SKIP() << "no usable strace";
  WriteFileBytes("in", "abab");
  WriteFileBytes("other", "old");
  const auto flushes = [](const std::string& args) {
    const std::string command =
        // A leak checker cannot work under ptrace.
        "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=fsync,fdatasync,sync_file_range -o "
        "../.trace " +
        std::string(SORVEL_RECODE) + " -t T " + args + " </dev/null >/dev/null";
    EXPECT_EQ(system(command.c_str()), 0) << command;
    std::ifstream trace("../.trace");
    int count = 0;
    for (std::string line; std::getline(trace, line);)
      count += line.find("fsync(") != std::string::npos;
    return count;
  };
  EXPECT_EQ(flushes("-o in in"), 2) << "the new file, then the folder";
  EXPECT_EQ(ReadFileBytes("in"), "baba");
  EXPECT_EQ(flushes("-o other in"), 0);
  EXPECT_EQ(flushes("-o new in"), 0);
  EXPECT_EQ(flushes("in"), 0);
  fs::create_hard_link("other", "other-link");
  EXPECT_EQ(flushes("-o other in"), 3) << "the staged copy, its folder, then the linked file";
  EXPECT_EQ(ReadFileBytes("other-link"), "abab");
}

// Another program holds a lock on a file written in place: the tool waits for
// it, as other tools do.
TEST_F(OutputFileSafety, WaitsForAnotherWritersLock) {
  if (userTool_.path.empty()) GTEST_SKIP() << userTool_.why;
  MakeFile("f", "old", kUser, kGroup, 0644);
  fs::create_hard_link("f", "g");
  const int holder = open("f", O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  WriteFileBytes("../.stdin", "abab");
  const pid_t pid = Start(Tool(kUser), {{"-t", "T", "-o", "f"}, "", kUser, {}});
  const std::string waitingInFlock = std::to_string(SYS_flock) + " ";
  bool waiting = false;
  for (int attempt = 0; attempt < 500 && !waiting; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waiting =
        ReadFileBytes("/proc/" + std::to_string(pid) + "/syscall").starts_with(waitingInFlock);
  }
  EXPECT_TRUE(waiting) << "the tool did not wait for the lock";
  EXPECT_EQ(ReadFileBytes("g"), "old");
  flock(holder, LOCK_UN);
  close(holder);
  const Result r = Finish(pid);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(StateOf("g"), (FileState{"baba", kUser, kGroup, 0644, 2}));
}

// A signal while megabytes are written: the child reads a pipe that the test
// has filled and holds open, so the write is under way when the signal comes.
struct SignalCase {
  int signal;
  bool intoTheFile;  // the output has a second link: it is staged, then written in place
};
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << strsignal(c.signal) << (c.intoTheFile ? " in place" : " beside");
}

class SignalDuringLongWrite : public OutputFileSafety,
                              public testing::WithParamInterface<SignalCase> {};

TEST_P(SignalDuringLongWrite, OldOutputStaysAndNothingIsLeft) {
  const SignalCase& c = GetParam();
  if (userTool_.path.empty()) GTEST_SKIP() << userTool_.why;
  MakeFile("out", "old", kUser, kGroup, 0644);
  if (c.intoTheFile) fs::create_hard_link("out", "second");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = Start(Tool(kUser), {{"-t", "T", "-o", "out"}, "", kUser, {}}, pipeFds[0]);
  close(pipeFds[0]);
  const std::string block(1 << 20, 'a');
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(write(pipeFds[1], block.data(), block.size()), static_cast<ssize_t>(block.size()));
  }
  EXPECT_TRUE(CatchesCleanupSignals(pid)) << "the tool removes its temporary files on a signal";
  kill(pid, c.signal);
  const Result r = Finish(pid);
  close(pipeFds[1]);
  EXPECT_EQ(r.status, 128 + c.signal) << r.err;
  EXPECT_EQ(ReadFileBytes("out"), "old");
  EXPECT_EQ(fs::hard_link_count("out"), c.intoTheFile ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringLongWrite,
                         testing::Values(SignalCase{SIGINT, false}, SignalCase{SIGTERM, false},
                                         SignalCase{SIGHUP, false}, SignalCase{SIGQUIT, false},
                                         SignalCase{SIGINT, true}, SignalCase{SIGTERM, true},
                                         SignalCase{SIGQUIT, true}));

// The window program with its standard descriptors closed: /dev/null holds
// their places before any file (the work file, an output) is opened, and it
// catches the signals on which it removes its work file.
TEST_F(OutputFileSafety, WindowProgramHoldsItsStandardDescriptors) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  MakeFolder("../runtime", 0700);
  setenv("XDG_RUNTIME_DIR", (dir_ / "runtime").c_str(), 1);
  WriteFileBytes("tab.txt", kTable);
  WriteFileBytes("../.stdin", "");
  const pid_t pid = Start(SORVEL_WINDOW, {{}, "", 0, {0, 1, 2}});
  // Before the program starts its descriptors name the test's files, or none.
  const std::vector<std::string> guarded{"/dev/null", "/dev/null", "/dev/null"};
  std::vector<std::string> targets(3);
  bool catches = false;
  for (int attempt = 0; attempt < 200 && !(targets == guarded && catches); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    for (int fd = 0; fd <= 2; ++fd) {
      std::error_code ignored;
      targets[static_cast<std::size_t>(fd)] =
          fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ignored)
              .string();
    }
    catches = CatchesCleanupSignals(pid);
  }
  kill(pid, SIGTERM);
  Finish(pid);
  EXPECT_EQ(targets, guarded);
  EXPECT_TRUE(catches) << "the window removes its work file on a signal";
}

}  // namespace
