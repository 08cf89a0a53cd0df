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

// The file written in place cannot be flushed, once and again: its new bytes
// may not be on the disk, so the failure names the copy that holds them, for
// the tool and for Save as, and the copy stays.
ino_t unflushable = 0;
TEST_F(DiskSyncSeam, FileThatCannotBeFlushedNamesTheCopy) {
  MakeFile("f", "old", 0, 0, 0644);
  fs::create_hard_link("f", "g");
  unflushable = InodeOf("f");
  ReplaceSyncFunction([](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    if (st.st_ino != unflushable) return 0;
    errno = EIO;
    return -1;
  });
  const std::string tool = Replace("f", "new");
  std::string saveAs;
  try {
    WriteEditorTextFile("f", "new");
  } catch (const Failure& failure) {
    saveAs = failure.what();
  }
  EXPECT_EQ(tool.substr(0, 12), "I/O error 5;");
  EXPECT_EQ(saveAs.substr(0, 19), "Stream write error;");
  for (const std::string& text : {tool, saveAs}) {
    const std::string named = "; the complete new content is in ";
    const std::size_t at = text.find(named);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string copy = text.substr(at + named.size());
    EXPECT_TRUE(copy.starts_with("./.sorvel-")) << copy;
    EXPECT_EQ(ReadFileBytes(copy), "new") << text;
    fs::remove(copy);
  }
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

}  // namespace
}  // namespace sorvel
