// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "FakeHost.h"
#include "SmallDisk.h"
#include "TableBuilder.h"
#include "TempDir.h"
#include "io/Failure.h"
#include "run/EditorRun.h"

namespace sorvel {
namespace {

using namespace std::string_literals;
using Pairs = std::vector<std::pair<unsigned char, unsigned char>>;

// Each run in its own folder, with a temporary folder of its own so that a
// work file left behind would be seen.
class EditorRunTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_.path() / "tmp");
    // The value is copied into a string before setenv runs, because the pointer from getenv may
    // stop being valid once the variable changes. An unset variable leaves previousTmp_ empty,
    // which TearDown needs to tell apart from one set to an empty string.
    if (const char* tmp = getenv("TMPDIR")) previousTmp_ = tmp;
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    // Tests such as MissingTemporaryFolderIsReported end with TMPDIR pointing elsewhere, so it is
    // set to this test's own folder again before the count.
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    EXPECT_EQ(CountTempFiles(""), 0) << "the run left a file in the temporary folder";
    if (previousTmp_) {
      setenv("TMPDIR", previousTmp_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  // Runs and returns the failure text, or "" when the run completed.
  std::string Run(const Pairs& pairs) {
    // The table is refilled on each call and stays in table_ afterwards, so a test can run twice
    // or compare the result with ScanWholeTable. Only Failure is caught; an exception of another
    // type fails the test.
    FillTable(*table_, pairs);
    try {
      RecodeEditorText(host_, *table_);
    } catch (const Failure& failure) {
      return failure.what();
    }
    return "";
  }

  TempDir dir_;
  std::optional<std::string> previousTmp_;
  FakeHost host_;
  std::unique_ptr<SubstitutionTable> table_ = std::make_unique<SubstitutionTable>();
};

struct MapCase {
  const char* name;
  Pairs table;
  std::string text;
  std::string output;
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class EditorRunMapping : public EditorRunTest, public testing::WithParamInterface<MapCase> {};

// The run must succeed before the rest is looked at. The output is then checked twice, against the
// literal of the case and against the plain scan of the same table, so a wrong expectation in a
// case shows up too. The captions are compared as a list, which also fixes their order.
TEST_P(EditorRunMapping, WritesTheMappedTextAndShowsIt) {
  const MapCase& c = GetParam();
  host_.editor = c.text;
  ASSERT_EQ(Run(c.table), "");
  EXPECT_EQ(ReadFileBytes("textout.txt"), c.output);
  EXPECT_EQ(ScanWholeTable(*table_, c.text), c.output) << "the definition disagrees";
  EXPECT_EQ(host_.status, kCompletedStatus);
  EXPECT_EQ(host_.captions, (std::vector<std::string>{kBusyCaption, kIdleCaption}));
}

// Each byte of the text is matched once: with a to b and b to c, "ab" gives "bc" and not "cc".
// Byte 26 ends the text before any mapping, so an entry for 26 has no effect. The literals after
// \x1a are split because a hex escape would swallow following letters such as c and d. The s
// suffix keeps zero bytes, which a plain C string would end at.
INSTANTIATE_TEST_SUITE_P(
    Mapping, EditorRunMapping,
    testing::Values(MapCase{"EmptyTableCopies", {}, "Hello\r\n\xe0\xff", "Hello\r\n\xe0\xff"},
                    MapCase{"OneToManyInTableOrder", {{'a', 'x'}, {'a', 'y'}}, "a", "xy"},
                    MapCase{"TargetsAreNotMatchedAgain", {{'a', 'b'}, {'b', 'c'}}, "ab", "bc"},
                    MapCase{"SourceMapsToItself", {{'a', 'a'}}, "aa", "aa"},
                    MapCase{"HighBytes", {{0xc1, 0xe1}, {0xff, 0x00}}, "\xc1\xff", "\xe1\0"s},
                    MapCase{"CrAndLfAreOrdinaryBytes", {{'\r', '\n'}}, "A\r\nB", "A\n\nB"},
                    MapCase{"StopsAtByteTwentySix",
                            {},
                            "ab\x1a"
                            "cd",
                            "ab"},
                    MapCase{"LeadingTwentySixGivesNothing",
                            {{26, 'z'}},
                            "\x1a"
                            "abc",
                            ""},
                    MapCase{"EmptyTextGivesNothing", {{26, 'z'}}, "", ""},
                    MapCase{"ByteZeroIsMapped", {{0, '0'}}, "a\0b"s, "a0b"}),
    [](const testing::TestParamInfo<MapCase>& info) { return info.param.name; });

// The file and the editor differ on purpose. Mapping CR to LF writes two LF bytes, and each of
// them is shown as a CR LF of its own.
TEST_F(EditorRunTest, EditorShowsTheOutputByTheEditorRule) {
  host_.editor = "A\r\nB";
  ASSERT_EQ(Run({{'\r', '\n'}}), "");
  EXPECT_EQ(ReadFileBytes("textout.txt"), "A\n\nB");
  EXPECT_EQ(host_.editor, "A\r\n\r\nB");
}

// The first run leaves "b" in the editor, and the second run takes that as its text and gives "c".
// A single run must not go straight from a to c.
TEST_F(EditorRunTest, SecondRunMapsTheFirstRunsResult) {
  host_.editor = "a";
  ASSERT_EQ(Run({{'a', 'b'}, {'b', 'c'}}), "");
  ASSERT_EQ(Run({{'a', 'b'}, {'b', 'c'}}), "");
  EXPECT_EQ(host_.editor, "c");
}

TEST_F(EditorRunTest, OutputMayBeTheOpenedFile) {
  WriteFileBytes("in.txt", "abc");
  host_.editor = "abc";
  host_.output = "in.txt";
  ASSERT_EQ(Run({{'b', 'B'}}), "");
  EXPECT_EQ(ReadFileBytes("in.txt"), "aBc");
}

// Mode 0640 differs from the 0644 a new file gets under the common umask of 022 and from the 0600
// of mkstemp, so a mode that was not carried over would show. The chmod is needed because the
// umask acts on the mode at creation.
TEST_F(EditorRunTest, ReplacedOutputKeepsItsPermissions) {
  WriteFileBytes("textout.txt", "old");
  chmod("textout.txt", 0640);
  host_.editor = "new";
  ASSERT_EQ(Run({}), "");
  struct stat st {};
  ASSERT_EQ(stat("textout.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

struct FailCase {
  const char* name;
  std::string output;  // the output name; "{dir}" is a folder of the test
  std::string failure;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class EditorRunFailure : public EditorRunTest, public testing::WithParamInterface<FailCase> {};

// Every case gets the same set of obstacles and picks one by its output name. The permission cases
// need an ordinary user, since root is not held back by these bits.
TEST_P(EditorRunFailure, ReportsKeepsTheEditorAndTheOldFile) {
  const FailCase& c = GetParam();
  std::filesystem::create_directory("locked");
  WriteFileBytes("locked/out.txt", "earlier");
  chmod("locked/out.txt", 0444);
  // The folder is locked last, since no file could be created in it afterwards.
  chmod("locked", 0555);
  std::filesystem::create_directory("folder");
  WriteFileBytes("readonly.txt", "earlier");
  chmod("readonly.txt", 0444);
  // Opening a pipe for writing normally blocks until a reader comes, and none does here, so a run
  // that waited would hang the test.
  ASSERT_EQ(mkfifo("pipe", 0666), 0);
  host_.editor = "text";
  host_.output = c.output;
  EXPECT_EQ(Run({{'t', 'T'}}), c.failure);
  EXPECT_EQ(host_.editor, "text");
  EXPECT_EQ(host_.caption, "&Редактировать") << "the caption before the run comes back";
  EXPECT_EQ(host_.status, "");
  EXPECT_EQ(ReadFileBytes("locked/out.txt"), "earlier");
  EXPECT_EQ(ReadFileBytes("readonly.txt"), "earlier");
  // The iterator leaves out "." and "..", so a name with a leading dot can only be a leftover
  // beside the output.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("."))
        << entry.path() << " was left behind";
  }
}

// In a writable folder a rename may replace a read-only file, as only the folder's permissions
// count for it, so readonly.txt checks that the file's own mode is respected. /dev/full can be
// opened, but each write to it fails for lack of space.
INSTANTIATE_TEST_SUITE_P(
    Failures, EditorRunFailure,
    testing::Values(FailCase{"EmptyOutputName", "", "I/O error 105"},
                    FailCase{"OutputIsAFolder", "folder", "Invalid filename"},
                    FailCase{"MissingFolder", "nowhere/out.txt", "File not found"},
                    FailCase{"ReadOnlyFolderNewFile", "locked/new.txt", "File access denied"},
                    FailCase{"ReadOnlyFolderAndFile", "locked/out.txt", "File access denied"},
                    FailCase{"ReadOnlyFileInWritableFolder", "readonly.txt", "File access denied"},
                    FailCase{"PipeIsRefusedWithoutWaiting", "pipe", "Invalid filename"},
                    FailCase{"FullDevice", "/dev/full", "Disk full"}),
    [](const testing::TestParamInfo<FailCase>& info) { return info.param.name; });

// Here the output is written and only the reading back fails. The caption and status therefore
// stay those of a completed run, unlike in EditorRunFailure, while the editor keeps its old text.
TEST_F(EditorRunTest, FailureAfterTheOutputKeepsTheNewCaption) {
  // A name the run can write but not read back: a write-only file.
  WriteFileBytes("wo.txt", "");
  chmod("wo.txt", 0200);
  host_.editor = "x";
  host_.output = "wo.txt";
  EXPECT_EQ(Run({}), "Cannot open file wo.txt");
  EXPECT_EQ(host_.caption, kIdleCaption);
  EXPECT_EQ(host_.status, kCompletedStatus);
  EXPECT_EQ(host_.editor, "x");
}

TEST_F(EditorRunTest, FullDiskKeepsTheEarlierOutputAndLeavesNothing) {
  if (!MountSmallDisk("small", "64k")) GTEST_SKIP() << "no tmpfs mount here";
  WriteFileBytes("small/out.txt", "earlier");
  // The text has 204800 bytes and the disk 65536, so the output cannot fit.
  host_.editor = std::string(200 << 10, 'x');
  host_.output = "small/out.txt";
  EXPECT_EQ(Run({}), "Disk full");
  EXPECT_EQ(ReadFileBytes("small/out.txt"), "earlier");
  // A count of one means that only out.txt is there and no partial file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("small"), {}), 1);

  // The work file on the full disk: its write fails.
  setenv("TMPDIR", "small", 1);
  // The two full disks are told apart by their text: "Disk full" for the output, "Stream write
  // error" for the work file.
  EXPECT_EQ(Run({}), "Stream write error");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("small"), {}), 1);
  // TMPDIR leaves the small disk before that disk is unmounted.
  setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  UnmountSmallDisk("small");
}

// The message must name both the folder and the variable, so that a user can tell which setting to
// change.
TEST_F(EditorRunTest, MissingTemporaryFolderIsReported) {
  setenv("TMPDIR", "/dev/full-is-no-folder", 1);
  host_.editor = "x";
  EXPECT_EQ(Run({}), "File not found: the temporary folder /dev/full-is-no-folder (TMPDIR)");
}

}  // namespace
}  // namespace sorvel
