// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "TempDir.h"
#include "io/Failure.h"
#include "run/EditorText.h"

namespace sorvel {
namespace {

using namespace std::string_literals;

// Returns "" when nothing was thrown, so an action that wrongly succeeds fails the comparison with
// its expected text.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

// A CR LF pair counts as one line end, but LF CR counts as two. "\r\r\n\n" is thus CR, CR LF and
// LF, three ends in all. A CR just before byte zero still gives a full line end. Byte 26 is kept
// here, although it ends the text in a run.
TEST(EditorText, LineEndsBecomeCrLfAndTheTextEndsAtByteZero) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n"},
      {"a\r\nb", "a\r\nb"},
      {"a\n\rb", "a\r\n\r\nb"},
      {"\r\r\n\n", "\r\n\r\n\r\n"},
      {"ab\0cd"s, "ab"},
      {"a\r\0b"s, "a\r\n"},
      {"\0abc"s, ""},
      {"", ""},
      {"\xe0\xff\x1a", "\xe0\xff\x1a"},
  };
  for (const auto& [file, text] : cases) {
    TempDir dir;
    WriteFileBytes("in.txt", file);
    EXPECT_EQ(ReadEditorTextFile("in.txt"), text) << testing::PrintToString(file);
  }
}

// The CR is byte 1048576, the last one of a 1 MiB block, and the LF opens the next. A reader that
// forgot the CR between blocks would give two line ends.
TEST(EditorText, CrLfSplitAcrossReadBlocksStaysOneLineEnd) {
  TempDir dir;
  const std::string file = std::string((1 << 20) - 1, 'x') + "\r\n" + "y";
  WriteFileBytes("in.txt", file);
  EXPECT_EQ(ReadEditorTextFile("in.txt"), file);
}

TEST(EditorText, OpenFailures) {
  TempDir dir;
  std::filesystem::create_directory("folder");
  WriteFileBytes("secret.txt", "x");
  chmod("secret.txt", 0);
  {
    // Above the editor's capacity without taking the room: a sparse file.
    WriteFileBytes("huge.txt", "a");
    // One byte above the capacity is the smallest size that must be refused.
    ASSERT_EQ(truncate("huge.txt", kMemoCapacity + 1), 0);
  }
  EXPECT_EQ(FailureOf([] { ReadEditorTextFile("missing.txt"); }), "Cannot open file missing.txt");
  EXPECT_EQ(FailureOf([] { ReadEditorTextFile("folder"); }), "Cannot open file folder");
  EXPECT_EQ(FailureOf([] { ReadEditorTextFile("secret.txt"); }), "Cannot open file secret.txt");
  // A plain open for reading would block here, as the pipe has no writer.
  ASSERT_EQ(mkfifo("pipe", 0666), 0);
  EXPECT_EQ(FailureOf([] { ReadEditorTextFile("pipe"); }), "Cannot open file pipe")
      << "and without waiting for a writer";
  EXPECT_EQ(FailureOf([] { ReadEditorTextFile("huge.txt"); }), "Text exceeds memo capacity");
}

// The file itself is only about half the capacity, but each LF grows to two bytes, which takes the
// text just past it. The limit must therefore hold for the converted text and not only for the
// file size.
TEST(EditorText, LineEndsThatGrowPastTheCapacityAreRefused) {
  TempDir dir;
  WriteFileBytes("lf.txt", std::string(kMemoCapacity / 2 + 1, '\n'));
  EXPECT_EQ(FailureOf([] { ReadEditorTextFile("lf.txt"); }), "Text exceeds memo capacity");
}

// The earlier text is longer than the new one, so a write without truncation would leave its tail
// behind. The refused writes that follow must leave the earlier bytes in place.
TEST(EditorText, SaveWritesBytesAndReplacesTheFileWhole) {
  TempDir dir;
  WriteFileBytes("out.txt", "a much longer earlier text");
  WriteEditorTextFile("out.txt", "A\r\nB");
  EXPECT_EQ(ReadFileBytes("out.txt"), "A\r\nB");

  std::filesystem::create_directory("locked");
  WriteFileBytes("locked/kept.txt", "earlier");
  chmod("locked/kept.txt", 0444);
  chmod("locked", 0555);
  EXPECT_EQ(FailureOf([] { WriteEditorTextFile("locked/kept.txt", "new"); }),
            "Cannot create file locked/kept.txt");
  EXPECT_EQ(ReadFileBytes("locked/kept.txt"), "earlier");
  EXPECT_EQ(FailureOf([] { WriteEditorTextFile("/dev/full", "new"); }), "Stream write error");

  WriteFileBytes("readonly.txt", "earlier");
  chmod("readonly.txt", 0444);
  EXPECT_EQ(FailureOf([] { WriteEditorTextFile("readonly.txt", "new"); }),
            "Cannot create file readonly.txt");
  EXPECT_EQ(ReadFileBytes("readonly.txt"), "earlier");
  ASSERT_EQ(mkfifo("pipe", 0666), 0);
  EXPECT_EQ(FailureOf([] { WriteEditorTextFile("pipe", "new"); }), "Cannot create file pipe");
}

}  // namespace
}  // namespace sorvel
