// The tool's output file, written as an ordinary user and as root: what the
// user sees, and what becomes of the old file, its owner, group, mode and
// links; nothing left behind, also when a signal ends a long write.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "CaseTable.h"
#include "Privileges.h"
#include "TempDir.h"
#include "UserHome.h"
#include "UserProgram.h"

namespace {

namespace fs = std::filesystem;

struct Run {
  std::vector<std::string> args;
  std::string input;
  uid_t user = 0;
  std::vector<int> closed;  // standard descriptors closed before the start
};

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `program` in the current folder; its standard streams are files one
// folder up, out of the way of the files under test.
pid_t Start(const char* program, const Run& run, int inputFd = -1) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = inputFd >= 0 ? inputFd : open("../.stdin", O_RDONLY);
    const int out = open("../.stdout", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = open("../.stderr", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd : run.closed) close(fd);
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    if (run.user != 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(run.user) != 0)) {
      _exit(126);
    }
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  return pid;
}

Result Finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  Result result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFileBytes("../.stdout");
  result.err = ReadFileBytes("../.stderr");
  return result;
}

Result RunTool(const char* program, const Run& run) {
  WriteFileBytes("../.stdin", run.input);
  return Finish(Start(program, run));
}

const std::string kTable = "2\r\nab\r\nba\r\n";

// Whether process `pid` has a handler of its own for every signal that must
// remove its temporary files (SigCgt of /proc/PID/status).
bool CatchesCleanupSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR,
                       SIGVTALRM, SIGPIPE}) {
      if (!(caught & (1ull << (signal - 1)))) return false;
    }
    return true;
  }
  return false;
}
constexpr uid_t kUser = kNobody;
constexpr gid_t kGroup = kNogroup;

class OutputFileSafety : public UserHome {
 protected:
  void SetUp() override {
    UserHome::SetUp();
    WriteFileBytes("T", kTable);
    userTool_ = CopyForUser(SORVEL_RECODE, dir_.path() / "programs", kUser, kGroup);
  }

  // The tool that `user` starts: root's is the build's own.
  const char* Tool(uid_t user) const { return user == 0 ? SORVEL_RECODE : userTool_.path.c_str(); }

  UserProgram userTool_;
};

struct SafetyCase : NamedCase<SafetyCase> {
  std::function<void()> setup;  // runs as root in the home folder
  Run run;
  int status;
  std::string err;      // all of standard error
  std::string checked;  // the output afterwards, through any link
  FileState state;
};

using OutputFileCases = CaseTest<SafetyCase, OutputFileSafety>;

TEST_P(OutputFileCases, StatusTextAndTheFileAfterwards) {
  const SafetyCase& c = GetParam();
  if (c.run.user != 0 && userTool_.path.empty()) GTEST_SKIP() << userTool_.why;
  c.setup();
  const Result r = RunTool(Tool(c.run.user), c.run);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  if (!c.checked.empty()) {
    EXPECT_EQ(StateOf(c.checked), c.state);
  }
}

const Run kToF{{"-t", "T", "-o", "f"}, "abab", kUser, {}};

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFileCases,
    testing::Values(SafetyCase{"ClosedStandardInputKeepsTheOutput",
                               [] { MakeFile("out", "IMPORTANT\n", 0, 0, 0644); },
                               {{"-t", "T", "-o", "out"}, "abab", 0, {0}},
                               1,
                               "sorvel-recode: standard input: Bad file descriptor\n",
                               "out",
                               {"IMPORTANT\n", 0, 0, 0644, 1}},
                    SafetyCase{"ClosedStandardOutputIsReported",
                               [] {},
                               {{"-t", "T"}, "abab", 0, {1}},
                               1,
                               "sorvel-recode: standard output: Bad file descriptor\n",
                               "",
                               {}},
                    SafetyCase{"ClosedStandardInputUnusedIsNoFault",
                               [] { WriteFileBytes("in", "abab"); },
                               {{"-t", "T", "-o", "out", "in"}, "", 0, {0}},
                               0,
                               "",
                               "out",
                               {"baba", 0, 0, 0644, 1}},
                    SafetyCase{"ClosedStandardErrorTakesNoFilesPlace",
                               [] {},
                               {{"-t", "T", "-o", "out"}, "abab", 0, {2}},
                               0,
                               "",
                               "out",
                               {"baba", 0, 0, 0644, 1}},
                    SafetyCase{"ReadOnlyFileIsRefusedLikeADirectWrite",
                               [] { MakeFile("f", "precious\n", kUser, kGroup, 0444); },
                               kToF,
                               1,
                               "sorvel-recode: f: Permission denied\n",
                               "f",
                               {"precious\n", kUser, kGroup, 0444, 1}},
                    SafetyCase{"RootKeepsTheUsersSetUserIdTool",
                               [] { MakeFile("tool", "old", kUser, kGroup, 04755); },
                               {{"-t", "T", "-o", "tool"}, "abab", 0, {}},
                               0,
                               "",
                               "tool",
                               {"baba", kUser, kGroup, 04755, 1}},
                    SafetyCase{"OwnSetIdToolKeepsItsBits",
                               [] { MakeFile("tool", "old", kUser, kGroup, 06755); },
                               {{"-t", "T", "-o", "tool"}, "abab", kUser, {}},
                               0,
                               "",
                               "tool",
                               {"baba", kUser, kGroup, 06755, 1}},
                    SafetyCase{"RootKeepsTheUsersPrivateFile",
                               [] { MakeFile("f", "old", kUser, kGroup, 0600); },
                               {{"-t", "T", "-o", "f"}, "abab", 0, {}},
                               0,
                               "",
                               "f",
                               {"baba", kUser, kGroup, 0600, 1}},
                    SafetyCase{"SetUserIdIsNotKeptForAnotherOwner",
                               [] { MakeFile("f", "old", 0, 0, 04757); },
                               kToF,
                               0,
                               "",
                               "f",
                               {"baba", 0, 0, 0757, 1}},
                    SafetyCase{"StickySharedFolderIsWrittenInPlace",
                               [] {
                                 MakeFolder("shared", 01777);
                                 MakeFile("shared/f", "old", 0, 0, 0666);
                               },
                               {{"-t", "T", "-o", "shared/f"}, "abab", kUser, {}},
                               0,
                               "",
                               "shared/f",
                               {"baba", 0, 0, 0666, 1}},
                    SafetyCase{"HardLinksStay",
                               [] {
                                 MakeFile("f", "old", kUser, kGroup, 0644);
                                 fs::create_hard_link("f", "g");
                               },
                               kToF,
                               0,
                               "",
                               "g",
                               {"baba", kUser, kGroup, 0644, 2}},
                    SafetyCase{"OutputIsTheHardLinkedInput",
                               [] {
                                 MakeFile("f", std::string(3 << 20, 'a'), kUser, kGroup, 0644);
                                 fs::create_hard_link("f", "g");
                               },
                               {{"-t", "T", "-o", "f", "g"}, "", kUser, {}},
                               0,
                               "",
                               "g",
                               {std::string(3 << 20, 'b'), kUser, kGroup, 0644, 2}},
                    SafetyCase{"DanglingLinkCreatesItsFile",
                               [] { MakeLink("f", "made", kUser); },
                               kToF,
                               0,
                               "",
                               "made",
                               {"baba", kUser, kGroup, 0644, 1}},
                    SafetyCase{"LinkLoopIsAnError",
                               [] {
                                 MakeLink("f", "g", kUser);
                                 MakeLink("g", "f", kUser);
                               },
                               kToF,
                               1,
                               "sorvel-recode: f: Too many levels of symbolic links\n",
                               "",
                               {}},
                    SafetyCase{"NameOf255Bytes",
                               [] {},
                               {{"-t", "T", "-o", std::string(255, 'n')}, "abab", kUser, {}},
                               0,
                               "",
                               std::string(255, 'n'),
                               {"baba", kUser, kGroup, 0644, 1}}),
    CaseName());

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
