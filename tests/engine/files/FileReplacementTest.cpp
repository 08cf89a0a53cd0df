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

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Writes `content` to `target` whole; the failure text, or "" on success.
std::string Replace(const std::string& target, const std::string& content, WriteRules rules = {}) {
  try {
    FileReplacement file(target, rules);
    file.Write(Bytes(content));
    file.Commit();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// The file of a Unix socket: it stays after the socket is closed.
void MakeSocketFile(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

class FileWriting : public UserHome {
 protected:
  void TearDown() override {
    TempFile::AllowUnnamed(true);
    UserHome::TearDown();
  }
};

struct WriteCase {
  const char* name;
  std::function<void()> setup;  // runs as root in the home folder
  uid_t writer;
  std::string target;
  std::string failure;  // "" when the write succeeds
  std::string checked;  // the file afterwards, through any link
  FileState state;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteRulesMatrix : public FileWriting,
                         public testing::WithParamInterface<std::tuple<WriteCase, bool>> {};

TEST_P(WriteRulesMatrix, KeepsWhatTheFileIsAndLeavesNothing) {
  const auto& [c, unnamed] = GetParam();
  c.setup();
  TempFile::AllowUnnamed(unnamed);
  const auto write = [&] { return Replace(c.target, "new"); };
  EXPECT_EQ(c.writer == 0 ? write() : AsUser(c.writer, kNogroup, write), c.failure);
  if (!c.checked.empty()) {
    EXPECT_EQ(StateOf(c.checked), c.state);
  }
}

const uid_t kUser = kNobody;
const gid_t kGroup = kNogroup;

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteRulesMatrix,
    testing::Combine(
        testing::Values(
            WriteCase{"NewFileTakesTheUsualMode", [] {}, kUser, "n", "", "n", {"new", kUser, kGroup, 0644, 1}},
            WriteCase{"OwnFileKeepsItsMode", [] { MakeFile("f", "old", kUser, kGroup, 0640); }, kUser, "f", "", "f", {"new", kUser, kGroup, 0640, 1}},
            WriteCase{"ReadOnlyFileIsRefusedLikeADirectWrite", [] { MakeFile("f", "precious", kUser, kGroup, 0444); }, kUser, "f", "File access denied", "f", {"precious", kUser, kGroup, 0444, 1}},
            WriteCase{"HardLinksStay", [] {
                        MakeFile("f", "old", kUser, kGroup, 0600);
                        MakeHardLinkAsUser("f", "g");
                      }, kUser, "f", "", "g", {"new", kUser, kGroup, 0600, 2}},
            WriteCase{"StickySharedFolderIsWrittenInPlace", [] {
                        MakeFolder("shared", 01777);
                        MakeFile("shared/f", "old", 0, 0, 0666);
                      }, kUser, "shared/f", "", "shared/f", {"new", 0, 0, 0666, 1}},
            WriteCase{"OwnerThatCannotBeKeptStays", [] { MakeFile("f", "old", 0, 0, 0666); }, kUser, "f", "", "f", {"new", 0, 0, 0666, 1}},
            WriteCase{"GroupThatCannotBeKeptStays", [] { MakeFile("f", "old", kUser, 0, 0664); }, kUser, "f", "", "f", {"new", kUser, 0, 0664, 1}},
            WriteCase{"OwnSetIdFileKeepsItsBits", [] { MakeFile("tool", "old", kUser, kGroup, 06755); }, kUser, "tool", "", "tool", {"new", kUser, kGroup, 06755, 1}},
            WriteCase{"SetUserIdIsNotKeptForAnotherOwner", [] { MakeFile("tool", "old", 0, 0, 04757); }, kUser, "tool", "", "tool", {"new", 0, 0, 0757, 1}},
            WriteCase{"RootKeepsTheUsersOwnerAndGroup", [] { MakeFile("f", "old", kUser, kGroup, 0666); }, 0, "f", "", "f", {"new", kUser, kGroup, 0666, 1}},
            WriteCase{"RootKeepsTheUsersSetUserIdFile", [] { MakeFile("tool", "old", kUser, kGroup, 04757); }, 0, "tool", "", "tool", {"new", kUser, kGroup, 04757, 1}},
            WriteCase{"FolderThatTakesNoNewFile", [] {
                        MakeFolder("ro", 0777);
                        MakeFile("ro/f", "old", kUser, kGroup, 0666);
                        MakeFolder("ro", 0555);
                      }, kUser, "ro/f", "", "ro/f", {"new", kUser, kGroup, 0666, 1}},
            WriteCase{"LinkIsWrittenThrough", [] {
                        MakeFile("f", "old", kUser, kGroup, 0640);
                        MakeLink("l", "f", kUser);
                      }, kUser, "l", "", "f", {"new", kUser, kGroup, 0640, 1}},
            WriteCase{"LinkToAFileTheUserMayNotWrite", [] {
                        MakeFolder("rootonly", 0755);
                        MakeFile("rootonly/secret", "secret", 0, 0, 0644);
                        MakeLink("l", "rootonly/secret", kUser);
                      }, kUser, "l", "File access denied", "rootonly/secret", {"secret", 0, 0, 0644, 1}},
            WriteCase{"DanglingLinkCreatesItsFile", [] { MakeLink("l", "made", kUser); }, kUser, "l", "", "made", {"new", kUser, kGroup, 0644, 1}},
            WriteCase{"LinkLoopIsAnError", [] {
                        MakeLink("a", "b", kUser);
                        MakeLink("b", "a", kUser);
                      }, kUser, "a", "I/O error 40", "", {}},
            WriteCase{"NameOf255Bytes", [] {}, kUser, std::string(255, 'n'), "", std::string(255, 'n'), {"new", kUser, kGroup, 0644, 1}},
            WriteCase{"NameOf248BytesReplaced", [] { MakeFile(std::string(248, 'n'), "old", kUser, kGroup, 0600); }, kUser, std::string(248, 'n'), "", std::string(248, 'n'), {"new", kUser, kGroup, 0600, 1}},
            WriteCase{"NameOver255Bytes", [] {}, kUser, std::string(256, 'n'), "Invalid filename", "", {}},
            WriteCase{"PipeIsRefusedWithoutWaiting", [] { ::mkfifo("p", 0666); }, kUser, "p", "Invalid filename", "", {}},
            WriteCase{"SocketIsRefused", [] { MakeSocketFile("s"); }, kUser, "s", "Invalid filename", "", {}},
            WriteCase{"BlockDeviceIsRefused", [] { ::mknod("blk", S_IFBLK | 0666, makedev(7, 255)); }, kUser, "blk", "Invalid filename", "", {}},
            WriteCase{"FolderIsRefused", [] { MakeFolder("d", 0777); }, kUser, "d", "Invalid filename", "", {}},
            WriteCase{"DeviceIsWrittenDirectly", [] {}, kUser, "/dev/null", "", "", {}},
            WriteCase{"FullDevice", [] {}, kUser, "/dev/full", "Disk full", "", {}}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<WriteCase, bool>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_Unnamed" : "_Named");
    });

TEST_F(FileWriting, LinksStayLinks) {
  MakeFile("f", "old", 0, 0, 0644);
  MakeLink("l", "f", 0);
  MakeLink("dangling", "made", 0);
  MakeLink("a", "b", 0);
  MakeLink("b", "a", 0);
  const ino_t inode = InodeOf("f");
  for (const char* target : {"l", "dangling", "a"}) Replace(target, "new");
  for (const char* link : {"l", "dangling", "a", "b"}) EXPECT_TRUE(fs::is_symlink(link)) << link;
  EXPECT_EQ(InodeOf("f"), inode) << "the file behind the link was replaced";
}

// The old file stays as it was until Commit(), whichever way it is written.
TEST_F(FileWriting, NothingChangesBeforeCommit) {
  MakeFile("renamed", "old", 0, 0, 0644);
  MakeFile("linked", "old", 0, 0, 0644);
  fs::create_hard_link("linked", "other");
  for (bool unnamed : {true, false}) {
    TempFile::AllowUnnamed(unnamed);
    for (const char* target : {"renamed", "linked"}) {
      {
        FileReplacement file(target);
        file.Write(Bytes(std::string(3 << 20, 'x')));
      }
      EXPECT_EQ(ReadFileBytes(target), "old") << target;
      EXPECT_EQ(LeftBehind(dir_.path() / "home"), std::vector<std::string>{});
    }
  }
}

TEST_F(FileWriting, UnnamedFileHasNoNameWhileWritten) {
  MakeFile("f", "old", 0, 0, 0644);
  FileReplacement file("f");
  file.Write(Bytes("new"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2) << "f and tmp only";
  file.Commit();
  EXPECT_EQ(ReadFileBytes("f"), "new");
}

TEST_F(FileWriting, RulesThatMayWaitWaitForAnotherWritersLock) {
  MakeFile("f", "old", 0, 0, 0644);
  fs::create_hard_link("f", "g");
  const int holder = ::open("f", O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  FileReplacement file(
      "f",
      {.syncToDisk = false, .mayWriteToPipeSocketOrBlockDevice = true, .mayWaitForLock = true});
  file.Write(Bytes("new content"));
  std::thread writer([&] { file.Commit(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(ReadFileBytes("f"), "old") << "written while another writer held the lock";
  ::flock(holder, LOCK_UN);
  writer.join();
  ::close(holder);
  EXPECT_EQ(ReadFileBytes("f"), "new content");
}

// The window's rules, and its run: a file another program holds locked is
// refused at once.
TEST_F(FileWriting, WindowRulesRefuseALockedFileWithoutWaiting) {
  MakeFile("f", "old", 0, 0, 0644);
  fs::create_hard_link("f", "g");
  const int holder = ::open("f", O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // Should the write wait, the lock is let go after a while, so the test ends.
  std::promise<void> written;
  std::thread watchdog([&holder, finished = written.get_future()] {
    finished.wait_for(std::chrono::seconds(10));
    ::flock(holder, LOCK_UN);
  });
  EXPECT_EQ(Replace("f", "new"), "File access denied");
  FakeHost host;
  host.editor = "text";
  host.output = "f";
  try {
    RecodeEditorText(host, *std::make_unique<SubstitutionTable>());
    ADD_FAILURE() << "the run wrote a locked file";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File access denied");
  }
  written.set_value();
  watchdog.join();
  ::close(holder);
  EXPECT_EQ(StateOf("g"), (FileState{"old", 0, 0, 0644, 2}));
}

TEST_F(FileWriting, PipeIsWrittenWhenTheRulesAllowIt) {
  ASSERT_EQ(::mkfifo("p", 0666), 0);
  std::string got;
  std::thread reader([&] { got = ReadFileBytes("p"); });
  EXPECT_EQ(
      Replace("p", "through", {.syncToDisk = false, .mayWriteToPipeSocketOrBlockDevice = true}),
      "");
  reader.join();
  EXPECT_EQ(got, "through");
}

// What the seam saw flushed: a folder, or a file by its inode.
struct Flushed {
  bool folder;
  ino_t inode;
  bool operator==(const Flushed&) const = default;
};
std::vector<Flushed> flushed;
int RecordSync(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  flushed.push_back({S_ISDIR(st.st_mode), S_ISDIR(st.st_mode) ? 0 : st.st_ino});
  return 0;
}

// A seam's function replaced while this lives.
template <typename Function>
class Replaced {
 public:
  Replaced(Function (*replace)(Function), Function with)
      : replace_(replace), previous_(replace(with)) {}
  ~Replaced() { replace_(previous_); }
  Replaced(const Replaced&) = delete;
  Replaced& operator=(const Replaced&) = delete;

 private:
  Function (*replace_)(Function);
  Function previous_;
};

class DiskSyncSeam : public FileWriting {
 protected:
  void SetUp() override {
    FileWriting::SetUp();
    flushed.clear();
  }
  Replaced<SyncFunction> sync_{ReplaceSyncFunction, RecordSync};
};

TEST_F(DiskSyncSeam, RenameFlushesTheNewFileThenTheFolder) {
  MakeFile("f", "old", 0, 0, 0644);
  ASSERT_EQ(Replace("f", "new"), "");
  EXPECT_EQ(flushed, (std::vector<Flushed>{{false, InodeOf("f")}, {true, 0}}));
}

TEST_F(DiskSyncSeam, WritingInPlaceFlushesTheFileWhateverTheRule) {
  MakeFile("f", "old", 0, 0, 0644);
  fs::create_hard_link("f", "g");
  for (bool sync : {true, false}) {
    flushed.clear();
    ASSERT_EQ(Replace("f", "new", {.syncToDisk = sync}), "");
    // The staged copy and its folder, before the first old byte changes; then the file.
    ASSERT_EQ(flushed.size(), 3u) << sync;
    EXPECT_FALSE(flushed[0].folder);
    EXPECT_NE(flushed[0].inode, InodeOf("f"));
    EXPECT_TRUE(flushed[1].folder);
    EXPECT_EQ(flushed[2], (Flushed{false, InodeOf("f")})) << sync;
  }
}

TEST_F(DiskSyncSeam, ARenameWithoutTheRuleFlushesNothing) {
  MakeFile("f", "old", 0, 0, 0644);
  for (const char* target : {"f", "new"}) {
    ASSERT_EQ(Replace(target, "new", {.syncToDisk = false}), "");
  }
  EXPECT_EQ(flushed, std::vector<Flushed>{});
}

// The window's run and Save as write over the only copy the user has.
TEST_F(DiskSyncSeam, WindowRunAndSaveAsFlush) {
  WriteEditorTextFile("saved.txt", "text");
  EXPECT_EQ(flushed, (std::vector<Flushed>{{false, InodeOf("saved.txt")}, {true, 0}}));
  flushed.clear();
  FakeHost host;
  host.editor = "text";
  host.output = "saved.txt";
  RecodeEditorText(host, *std::make_unique<SubstitutionTable>());
  EXPECT_EQ(flushed, (std::vector<Flushed>{{false, InodeOf("saved.txt")}, {true, 0}}));
}

TEST_F(DiskSyncSeam, FailedFlushKeepsTheOldFile) {
  MakeFile("f", "old", 0, 0, 0644);
  ReplaceSyncFunction([](int) {
    errno = EIO;
    return -1;
  });
  EXPECT_EQ(Replace("f", "new"), "I/O error 5");
  EXPECT_EQ(ReadFileBytes("f"), "old");
}

// A file system that reserves no room ahead, as ext2 has no fallocate.
int NoReservation(int, off_t) {
  errno = EOPNOTSUPP;
  return -1;
}

class WithoutReservation : public FileWriting {
 protected:
  Replaced<ReserveFunction> reserve_{ReplaceReserveFunction, NoReservation};
};

TEST_F(WithoutReservation, LongerAndShorterContentIsWrittenWhole) {
  MakeFile("f", std::string(100000, 'o'), 0, 0, 0644);
  fs::create_hard_link("f", "g");
  for (const std::size_t size : {300000, 120000, 50000, 0}) {
    const std::string content(size, static_cast<char>('a' + size % 26));
    ASSERT_EQ(Replace("f", content), "") << size;
    EXPECT_TRUE(ReadFileBytes("g") == content) << size;
  }
}

// A disk that fills while the new content goes into the existing file: the
// part beyond the old end is written first, so a full disk is met before an
// old byte has changed.
struct FullDiskCase {
  const char* name;
  bool ext2;  // a real ext2; else a tmpfs whose fallocate is turned off
};
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDiskInPlace : public FileWriting, public testing::WithParamInterface<FullDiskCase> {
 protected:
  void TearDown() override {
    UnmountSmallDisk("small");
    FileWriting::TearDown();
  }
  std::optional<Replaced<ReserveFunction>> reserve_;
};

TEST_P(FullDiskInPlace, KeepsTheOldFile) {
  if (GetParam().ext2) {
    if (!MountSmallExt2Disk("small", 2048)) GTEST_SKIP() << "no ext2 image can be mounted here";
  } else {
    if (!MountSmallDisk("small", "2m")) GTEST_SKIP() << "no tmpfs mount here";
    reserve_.emplace(ReplaceReserveFunction, NoReservation);
  }
  const std::string old(300000, 'o');
  MakeFile("small/f", old, 0, 0, 0644);
  fs::create_hard_link("small/f", "small/g");
  EXPECT_EQ(Replace("small/f", std::string(1200000, 'n')), "Disk full");
  const FileState state = StateOf("small/g");
  EXPECT_TRUE(state == (FileState{old, 0, 0, 0644, 2}))
      << state.bytes.size() << " bytes, " << std::count(state.bytes.begin(), state.bytes.end(), 'o')
      << " of them old";
  EXPECT_EQ(std::distance(fs::directory_iterator("small"), {}), 2) << "f and g only";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FullDiskInPlace,
                         testing::Values(FullDiskCase{"TmpfsWithoutFallocate", false},
                                         FullDiskCase{"Ext2", true}),
                         [](const testing::TestParamInfo<FullDiskCase>& info) {
                           return info.param.name;
                         });

// A signal in the middle of a long write: the child has written megabytes and
// waits for more input when the signal comes.
enum class Writing { kBesideTheTarget, kIntoTheTarget, kWorkFile };
struct SignalCase {
  int signal;
  Writing writing;
};
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << strsignal(c.signal) << " " << static_cast<int>(c.writing);
}

// A child that writes and is ended by a signal: named temporary files, the
// cleanup in place, no core file.
void PrepareSignalledChild() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
  InstallSignalCleanup();
  TempFile::AllowUnnamed(false);
}

// The parent's side of the child's "ready" pipe.
void WaitUntilReady(int ready[2]) {
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
}

class SignalDuringWrite : public FileWriting, public testing::WithParamInterface<SignalCase> {};

TEST_P(SignalDuringWrite, RemovesTheTemporaryFileAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  MakeFile("out", "old", 0, 0, 0644);
  if (c.writing == Writing::kIntoTheTarget) fs::create_hard_link("out", "other");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    PrepareSignalledChild();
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
        file->Write(Bytes(block));
      }
    }
    (void)!::write(ready[1], "r", 1);
    for (;;) ::pause();
  }
  WaitUntilReady(ready);
  EXPECT_EQ(LeftBehind(dir_.path() / "home").size(), 1u) << "the write in progress has a name";
  ::kill(pid, c.signal);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
  EXPECT_EQ(ReadFileBytes("out"), "old");
}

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
    const rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    FileReplacement file("out");
    file.Write(Bytes(std::string(2 << 20, 'x')));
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
  const std::string old(8 << 20, 'o');
  const std::string next(12 << 20, 'n');
  MakeFile("out", old, 0, 0, 0644);
  fs::create_hard_link("out", "other");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    PrepareSignalledChild();
    std::thread([] {
      for (;;) ::pause();
    }).detach();
    FileReplacement file("out", {.syncToDisk = false});
    file.Write(Bytes(next));
    (void)!::write(ready[1], "r", 1);
    file.Commit();
    for (;;) ::pause();
  }
  WaitUntilReady(ready);
  // The signal goes as soon as the file begins to change.
  char byte = 0;
  const int watched = ::open("out", O_RDONLY);
  int status = 0;
  bool ended = false;
  for (struct stat st{}; !ended; ended = ::waitpid(pid, &status, WNOHANG) == pid) {
    ::fstat(watched, &st);
    if (st.st_size != static_cast<off_t>(old.size()) || ::pread(watched, &byte, 1, 0) != 1 ||
        byte != 'o') {
      break;
    }
  }
  ::close(watched);
  ASSERT_FALSE(ended) << "the child ended by itself: " << status;
  ::kill(pid, signal);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  const FileState state = StateOf("other");
  EXPECT_TRUE(state.bytes == old || state.bytes == next)
      << state.bytes.size() << " bytes, " << std::count(state.bytes.begin(), state.bytes.end(), 'o')
      << " of them old";
  EXPECT_EQ(state.links, 2u);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringCopyIntoTheFile,
                         testing::Values(SIGTERM, SIGINT, SIGQUIT));

}  // namespace
}  // namespace sorvel
