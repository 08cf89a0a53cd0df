// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "FakeHost.h"
#include "FileWritingFixture.h"
#include "Privileges.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "UserHome.h"
#include "files/DiskSync.h"
#include "files/FileReplacement.h"
#include "files/RoomReservation.h"
#include "files/SignalCleanup.h"
#include "files/TempFile.h"
#include "files/WorkFile.h"
#include "io/Failure.h"
#include "run/EditorRun.h"
#include "run/EditorText.h"

namespace sorvel {
namespace {

namespace fs = std::filesystem;

// A signal in the middle of a long write: the child has written megabytes and
// waits for more input when the signal comes.
enum class Writing { kBesideTheTarget, kIntoTheTarget, kWorkFile };
struct SignalCase {
  int signal;
  Writing writing;
};
// gtest finds this by argument-dependent lookup when it shows a parameter. The kind of write
// appears as its number, 1 for kIntoTheTarget.
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << strsignal(c.signal) << " " << static_cast<int>(c.writing);
}

// A child that writes and is ended by a signal: named temporary files, the
// cleanup in place, no core file.
void PrepareSignalledChild() {
  // SIGQUIT and SIGXFSZ dump core by default, and a core file could land in the folder the test
  // looks at.
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
  // Called after fork, so the handlers and the naming rule change only the child, not the test
  // process.
  InstallSignalCleanup();
  TempFile::AllowUnnamed(false);
}

// The parent's side of the child's "ready" pipe.
void WaitUntilReady(int ready[2]) {
  ::close(ready[1]);
  char byte = 0;
  // The parent's own write end is closed first: if the child dies early, read then returns 0 and
  // the check fails, where an open write end would keep it waiting for ever.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
}

class SignalDuringWrite : public FileWriting, public testing::WithParamInterface<SignalCase> {};

// The child writes 5 MiB without committing, reports that it is ready and sleeps; the parent looks
// at the folder, sends the signal and checks how the child ended and what "out" holds.
TEST_P(SignalDuringWrite, RemovesTheTemporaryFileAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  MakeFile("out", "old", 0, 0, 0644);
  // A second name for the same inode asks for a write into the file itself: a rename over "out"
  // would leave "other" with the old content.
  if (c.writing == Writing::kIntoTheTarget) fs::create_hard_link("out", "other");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    PrepareSignalledChild();
    // Declared outside the branch below, so that the chosen writer is still alive, with its file
    // in progress, when the signal comes.
    std::optional<FileReplacement> file;
    std::optional<WorkFile> work;
    if (c.writing == Writing::kWorkFile) {
      work.emplace();
    } else {
      file.emplace("out");
    }
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 5; ++i) {
      if (work) {
        WriteAll(work->fd(), Bytes(block));
      } else {
        // No Commit follows, so "out" must keep its old content even where the target would be
        // written in place.
        file->Write(Bytes(block));
      }
    }
    (void)!::write(ready[1], "r", 1);
    // pause returns whenever a handler does; the loop keeps the child from running on into the
    // parent's half of the test.
    for (;;) ::pause();
  }
  WaitUntilReady(ready);
  // Looked at while the child sleeps, so the count is steady. An unnamed temporary file would not
  // show up here, hence the child's AllowUnnamed(false).
  EXPECT_EQ(LeftBehind(dir_.path() / "home").size(), 1u) << "the write in progress has a name";
  ::kill(pid, c.signal);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The signal itself must end the child: for SIGTERM, 15, an exit with status 143 would not pass,
  // though a shell shows both alike.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
  EXPECT_EQ(ReadFileBytes("out"), "old");
}

// By default each of these signals ends a process. One that is ignored by default, such as
// SIGCHLD, could leave the waitpid above blocked.
INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringWrite,
                         testing::Values(SignalCase{SIGINT, Writing::kBesideTheTarget},
                                         SignalCase{SIGTERM, Writing::kBesideTheTarget},
                                         SignalCase{SIGHUP, Writing::kBesideTheTarget},
                                         SignalCase{SIGQUIT, Writing::kBesideTheTarget},
                                         SignalCase{SIGXFSZ, Writing::kBesideTheTarget},
                                         SignalCase{SIGUSR1, Writing::kBesideTheTarget},
                                         SignalCase{SIGUSR2, Writing::kBesideTheTarget},
                                         SignalCase{SIGALRM, Writing::kBesideTheTarget},
                                         SignalCase{SIGPWR, Writing::kBesideTheTarget},
                                         SignalCase{SIGVTALRM, Writing::kBesideTheTarget},
                                         SignalCase{SIGRTMIN + 3, Writing::kBesideTheTarget},
                                         SignalCase{SIGUSR1, Writing::kIntoTheTarget},
                                         SignalCase{SIGTERM, Writing::kIntoTheTarget},
                                         SignalCase{SIGINT, Writing::kWorkFile},
                                         SignalCase{SIGTERM, Writing::kWorkFile},
                                         SignalCase{SIGHUP, Writing::kWorkFile},
                                         SignalCase{SIGQUIT, Writing::kWorkFile},
                                         SignalCase{SIGXFSZ, Writing::kWorkFile},
                                         SignalCase{SIGUSR2, Writing::kWorkFile},
                                         SignalCase{SIGPWR, Writing::kWorkFile}));

// A file size limit met while writing: the kernel's SIGXFSZ ends the program,
// and the named file in progress goes with it.
TEST_F(FileWriting, FileSizeLimitLeavesNothing) {
  MakeFile("out", "old", 0, 0, 0644);
  const pid_t pid = fork();
  if (pid == 0) {
    PrepareSignalledChild();
    // The limit is 1 MiB and the write 2 MiB. The kernel cuts a write that crosses the limit
    // short, and raises the signal for the next one, which starts at the limit.
    const rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    FileReplacement file("out");
    file.Write(Bytes(std::string(2 << 20, 'x')));
    // Reached only if Write returns; the exit status 0 then fails the WIFSIGNALED check. _exit
    // also skips the exit handlers inherited from the test process.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(ReadFileBytes("out"), "old");
}

// A program with a second thread gets a signal while the new content goes
// into the existing file: whichever thread takes it, the copy ends first, and
// then the signal ends the program.
class SignalDuringCopyIntoTheFile : public FileWriting, public testing::WithParamInterface<int> {};

TEST_P(SignalDuringCopyIntoTheFile, TheFileIsWhollyOldOrWhollyNew) {
  const int signal = GetParam();
  // The old and new contents differ in both length and letter, so a mixture of them can be told
  // from either one.
  const std::string old(8 << 20, 'o');
  const std::string next(12 << 20, 'n');
  MakeFile("out", old, 0, 0, 0644);
  fs::create_hard_link("out", "other");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    PrepareSignalledChild();
    // fork copies only the calling thread, so the second one has to be started in the child. It is
    // detached because it never ends and could not be joined.
    std::thread([] {
      for (;;) ::pause();
    }).detach();
    FileReplacement file("out", {.syncToDisk = false});
    // All new content is handed over before the ready byte is sent, so what the parent waits for
    // below is the work of Commit.
    file.Write(Bytes(next));
    (void)!::write(ready[1], "r", 1);
    file.Commit();
    for (;;) ::pause();
  }
  WaitUntilReady(ready);
  // The signal goes as soon as the file begins to change.
  char byte = 0;
  // The descriptor stays with this inode whatever happens to the name, so the loop sees changes
  // made to the existing file itself.
  const int watched = ::open("out", O_RDONLY);
  int status = 0;
  bool ended = false;
  // Polls without sleeping, since the copy may be short. waitpid with WNOHANG gives 0 while the
  // child runs, and its pid once it has ended and been reaped.
  for (struct stat st{}; !ended; ended = ::waitpid(pid, &status, WNOHANG) == pid) {
    ::fstat(watched, &st);
    // The change shows as a size other than 8 MiB, as a first byte that cannot be read, or as a
    // first byte that is no longer 'o'.
    if (st.st_size != static_cast<off_t>(old.size()) || ::pread(watched, &byte, 1, 0) != 1 ||
        byte != 'o') {
      break;
    }
  }
  ::close(watched);
  // Stops before the kill: the child has been reaped by then, and its pid may already belong to
  // another process.
  ASSERT_FALSE(ended) << "the child ended by itself: " << status;
  ::kill(pid, signal);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  // Read through the second name, which shows the new content only if it went into the shared
  // inode.
  const FileState state = StateOf("other");
  EXPECT_TRUE(state.bytes == old || state.bytes == next)
      << state.bytes.size() << " bytes, " << std::count(state.bytes.begin(), state.bytes.end(), 'o')
      << " of them old";
  // Both names still lead to one inode; a rename over "out" would have left "other" with a single
  // link.
  EXPECT_EQ(state.links, 2u);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringCopyIntoTheFile,
                         testing::Values(SIGTERM, SIGINT, SIGQUIT));

}  // namespace
}  // namespace sorvel
