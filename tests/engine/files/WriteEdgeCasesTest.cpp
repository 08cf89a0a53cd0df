// SPDX-License-Identifier: GPL-3.0-or-later
// Targets whose folder, file system or access list asks more of a write than
// an ordinary file does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "FileWritingFixture.h"
#include "Privileges.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "run/EditorText.h"

namespace sorvel {
namespace {

namespace fs = std::filesystem;

std::string AttributeOf(const std::string& path, const char* name) {
  char value[512];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(n));
}

// Writes by the tool's rules or by the window's Save as: the failure text, or "".
using Writer = std::function<std::string(const std::string&, const std::string&)>;
struct WriterCase {
  const char* name;
  Writer write;
};
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

const WriterCase kWriters[] = {
    {"Tool",
     [](const std::string& target, const std::string& content) {
       return Replace(target, content, {.syncToDisk = false, .mayWaitForLock = true});
     }},
    {"SaveAs",
     [](const std::string& target, const std::string& content) {
       try {
         WriteEditorTextFile(target, content);
       } catch (const Failure& failure) {
         return std::string(failure.what());
       }
       return std::string();
     }},
};

class AccessKept : public FileWriting, public testing::WithParamInterface<WriterCase> {};

// A rewrite keeps who may read the file: its access ACL (here the group has
// no rights, the mask gives rw to one other user) and the user's attributes.
TEST_P(AccessKept, AclAndUserAttributesStay) {
  if (std::system("setfacl --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setfacl";
  {
    MakeFile("f", "old", kNobody, kNogroup, 0640);
    ASSERT_EQ(std::system("setfacl -m u:daemon:rw,g::---,m::rw f"), 0);
    const std::string note = "kept";
    ASSERT_EQ(AsUser(kNobody, kNogroup,
                     [&] {
                       const int set = ::lsetxattr("f", "user.note", note.data(), note.size(), 0);
                       return std::string(set == 0 ? "" : "refused");
                     }),
              "");
    const std::string acl = AttributeOf("f", "system.posix_acl_access");
    struct stat before {};
    ASSERT_EQ(::stat("f", &before), 0);
    const auto write = [&] { return GetParam().write("f", "new"); };
    EXPECT_EQ(AsUser(kNobody, kNogroup, write), "") << "by the file's owner";
    EXPECT_EQ(AsUser(kNobody, kNogroup, [] { return ReadFileBytes("f"); }), "new");
    EXPECT_EQ(AttributeOf("f", "system.posix_acl_access"), acl);
    // A user attribute is read with the file's read permission.
    EXPECT_EQ(AsUser(kNobody, kNogroup, [] { return AttributeOf("f", "user.note"); }), note);
    struct stat after {};
    ASSERT_EQ(::stat("f", &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "the group bits are the mask";
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, AccessKept, testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// chattr +a: new names may be made there, never removed. The file is written
// in place, and nothing is left that could not go.
TEST_F(FileWriting, AppendOnlyFolderIsWrittenInPlace) {
  fs::create_directory("log");
  MakeFile("log/f", "old", 0, 0, 0644);
  if (std::system("chattr +a log 2>/dev/null") != 0) GTEST_SKIP() << "no chattr +a here";
  const std::string failure = Replace("log/f", "new content");
  const std::size_t names = std::distance(fs::directory_iterator("log"), {});
  ASSERT_EQ(std::system("chattr -a log"), 0);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(ReadFileBytes("log/f"), "new content");
  EXPECT_EQ(names, 1u) << "no temporary name in the folder";
}

// A /proc/sys file takes the bytes and cannot be synced: written as ">" writes it.
TEST_F(FileWriting, ProcSysFileIsWrittenAsARedirection) {
  const std::string target = "/proc/sys/kernel/printk_ratelimit";
  const std::string value = ReadFileBytes(target);
  if (value.empty() || ::access(target.c_str(), W_OK) != 0)
    GTEST_SKIP() << target << " is not writable";
  for (const WriterCase& writer : kWriters) {
    EXPECT_EQ(writer.write(target, value), "") << writer.name;
    EXPECT_EQ(ReadFileBytes(target), value);
  }
}

// ext4 reserves room; a reservation that fails half way gives back what it got,
// and no block stays allocated past the end of the user's file.
TEST_F(FileWriting, FailedReservationFreesItsRoom) {
  if (!MountSmallExt4Disk("small", 4096)) GTEST_SKIP() << "no ext4 image can be mounted here";
  const std::string old(100000, 'o');
  MakeFile("small/f", old, 0, 0, 0644);
  fs::create_hard_link("small/f", "small/g");
  struct stat before {};
  ASSERT_EQ(::stat("small/f", &before), 0);
  EXPECT_EQ(Replace("small/f", std::string(2500000, 'n')), "Disk full");
  struct stat after {};
  ASSERT_EQ(::stat("small/f", &after), 0);
  UnmountSmallDisk("small");
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_blocks, before.st_blocks) << "blocks past the end are freed";
}

}  // namespace
}  // namespace sorvel
