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

// The file of a Unix socket: it stays after the socket is closed.
void MakeSocketFile(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // copy() adds no terminator. The address starts zeroed and the last byte is never written, so
  // the path always ends in a zero; a longer one would be cut.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

// One row of the matrix: setup prepares the folder, writer replaces target, then the message must
// equal failure and the file checked must match state. An empty checked means that no file is
// compared.
struct WriteCase {
  const char* name;
  std::function<void()> setup;  // runs as root in the home folder
  uid_t writer;
  std::string target;
  std::string failure;  // "" when the write succeeds
  std::string checked;  // the file afterwards, through any link
  // Bytes, owner, group, mode with its set-id and sticky bits, and the number of hard links, in
  // this order.
  FileState state;
};
// GoogleTest finds this by the type of its argument and prints the row's name instead of the raw
// bytes of the object.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// FileWriting is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base. The bool says whether the temporary file may go
// without a name.
class WriteRulesMatrix : public FileWriting,
                         public testing::WithParamInterface<std::tuple<WriteCase, bool>> {};

TEST_P(WriteRulesMatrix, KeepsWhatTheFileIsAndLeavesNothing) {
  const auto& [c, unnamed] = GetParam();
  c.setup();
  // Set in both variants, so that neither depends on what an earlier test left.
  TempFile::AllowUnnamed(unnamed);
  // Root runs this directly, another writer through AsUser. Either way the result is the failure
  // text, empty on success, so one comparison serves both.
  const auto write = [&] { return Replace(c.target, "new"); };
  EXPECT_EQ(c.writer == 0 ? write() : AsUser(c.writer, kNogroup, write), c.failure);
  // The file is read by the test itself and not as the writer, so the writer's rights do not limit
  // the check. For a link, checked is the file behind it: the write goes to l, the look at f.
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
                        // Writing f and then reading g shows that the bytes went into the shared
                        // file. A rename over f would leave g with the old bytes and a link count
                        // of 1.
                        MakeFile("f", "old", kUser, kGroup, 0600);
                        MakeHardLinkAsUser("f", "g");
                      }, kUser, "f", "", "g", {"new", kUser, kGroup, 0600, 2}},
            WriteCase{"StickySharedFolderIsWrittenInPlace", [] {
                        // In a sticky folder a user may not rename over a file of another owner.
                        // The file's own mode 0666 still allows writing into it, so root stays the
                        // owner.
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
                        // A folder of mode 0555 takes neither a temporary file nor a rename from
                        // the user, while mode 0666 of the file lets its bytes be written.
                        MakeFolder("ro", 0777);
                        MakeFile("ro/f", "old", kUser, kGroup, 0666);
                        MakeFolder("ro", 0555);
                      }, kUser, "ro/f", "", "ro/f", {"new", kUser, kGroup, 0666, 1}},
            WriteCase{"LinkIsWrittenThrough", [] {
                        MakeFile("f", "old", kUser, kGroup, 0640);
                        MakeLink("l", "f", kUser);
                      }, kUser, "l", "", "f", {"new", kUser, kGroup, 0640, 1}},
            WriteCase{"LinkToAFileTheUserMayNotWrite", [] {
                        // The folder can be entered by everyone, so the refusal comes from the
                        // file: root owns it, and 0644 gives others no write right. Owning the
                        // link does not help the user.
                        MakeFolder("rootonly", 0755);
                        MakeFile("rootonly/secret", "secret", 0, 0, 0644);
                        MakeLink("l", "rootonly/secret", kUser);
                      }, kUser, "l", "File access denied", "rootonly/secret", {"secret", 0, 0, 0644, 1}},
            WriteCase{"DanglingLinkCreatesItsFile", [] { MakeLink("l", "made", kUser); }, kUser, "l", "", "made", {"new", kUser, kGroup, 0644, 1}},
            WriteCase{"LinkLoopIsAnError", [] {
                        // Each link leads to the other, so the lookup never reaches a file. Linux
                        // reports that as ELOOP, error 40, and the message carries the number.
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
      // Each row gives two tests, such as HardLinksStay_Unnamed and HardLinksStay_Named.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_Unnamed" : "_Named");
    });

TEST_F(FileWriting, LinksStayLinks) {
  MakeFile("f", "old", 0, 0, 0644);
  MakeLink("l", "f", 0);
  MakeLink("dangling", "made", 0);
  MakeLink("a", "b", 0);
  MakeLink("b", "a", 0);
  // Taken before the writes: the same inode afterwards means that the bytes went into the existing
  // file and no new one was renamed over it.
  const ino_t inode = InodeOf("f");
  // The results are dropped on purpose, as the loop a cannot be written. Only what becomes of the
  // links and of f counts here.
  for (const char* target : {"l", "dangling", "a"}) Replace(target, "new");
  for (const char* link : {"l", "dangling", "a", "b"}) EXPECT_TRUE(fs::is_symlink(link)) << link;
  EXPECT_EQ(InodeOf("f"), inode) << "the file behind the link was replaced";
}

// The old file stays as it was until Commit(), whichever way it is written.
TEST_F(FileWriting, NothingChangesBeforeCommit) {
  // One file has a single name and the other a second hard link, so the loop meets both ways of
  // writing, the rename and the write in place.
  MakeFile("renamed", "old", 0, 0, 0644);
  MakeFile("linked", "old", 0, 0, 0644);
  fs::create_hard_link("linked", "other");
  for (bool unnamed : {true, false}) {
    TempFile::AllowUnnamed(unnamed);
    for (const char* target : {"renamed", "linked"}) {
      {
        // The object is destroyed at the end of this block without a Commit(), so its destructor
        // must remove whatever Write() has staged.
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
  // Counted between Write() and Commit(), when a temporary file with a name in this folder would
  // make it three.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2) << "f and tmp only";
  file.Commit();
  EXPECT_EQ(ReadFileBytes("f"), "new");
}

TEST_F(FileWriting, RulesThatMayWaitWaitForAnotherWritersLock) {
  MakeFile("f", "old", 0, 0, 0644);
  // The second name makes Commit() write into f itself, the very file locked below.
  fs::create_hard_link("f", "g");
  // A flock lock belongs to the open file and not to the process, so this descriptor stands in for
  // another program although the writer runs in the same process.
  const int holder = ::open("f", O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  FileReplacement file(
      "f",
      {.syncToDisk = false, .mayWriteToPipeSocketOrBlockDevice = true, .mayWaitForLock = true});
  file.Write(Bytes("new content"));
  // Commit() blocks until the lock is gone, so it needs its own thread; this one has to stay free
  // to unlock.
  std::thread writer([&] { file.Commit(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(ReadFileBytes("f"), "old") << "written while another writer held the lock";
  ::flock(holder, LOCK_UN);
  // The new bytes are certain to be there only once Commit() has returned, so the last read comes
  // after the join.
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
  // Waits for set_value() below or for ten seconds, whichever comes first, and unlocks in both
  // cases. It uses holder by reference, so the join must come before the close.
  std::thread watchdog([&holder, finished = written.get_future()] {
    finished.wait_for(std::chrono::seconds(10));
    ::flock(holder, LOCK_UN);
  });
  // No rules are passed, so this tests the defaults, which do not wait for a lock.
  EXPECT_EQ(Replace("f", "new"), "File access denied");
  FakeHost host;
  host.editor = "text";
  host.output = "f";
  try {
    // The window's run reports by throwing, so reaching the next line means that the locked file
    // was written.
    RecodeEditorText(host, *std::make_unique<SubstitutionTable>());
    ADD_FAILURE() << "the run wrote a locked file";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File access denied");
  }
  // Wakes the watchdog at once; without this the join would sit out the ten seconds.
  written.set_value();
  watchdog.join();
  ::close(holder);
  // Read through the other name, with the link count still 2: the file was neither changed nor
  // replaced.
  EXPECT_EQ(StateOf("g"), (FileState{"old", 0, 0, 0644, 2}));
}

TEST_F(FileWriting, PipeIsWrittenWhenTheRulesAllowIt) {
  ASSERT_EQ(::mkfifo("p", 0666), 0);
  std::string got;
  // Opening a pipe waits for the other end, so reader and writer need separate threads. The reader
  // is done when the writer closes the pipe, and got may be read only after the join.
  std::thread reader([&] { got = ReadFileBytes("p"); });
  EXPECT_EQ(
      Replace("p", "through", {.syncToDisk = false, .mayWriteToPipeSocketOrBlockDevice = true}),
      "");
  reader.join();
  EXPECT_EQ(got, "through");
}

}  // namespace
}  // namespace sorvel
