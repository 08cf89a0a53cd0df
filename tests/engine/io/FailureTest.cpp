// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>

#include "io/Failure.h"

namespace sorvel {
namespace {

// Checks the texts of I/O errors, both for codes passed to IoErrorText and for errno values turned
// into an IoError by FromErrno. A code with no text of its own gives "I/O error" and its number.
TEST(IoErrorText, FileLayerCodes) {
  const std::pair<int, const char*> cases[] = {
      {2, "File not found"},          {3, "Invalid filename"},          {4, "Too many open files"},
      {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {105, "I/O error 105"},           {32, "I/O error 32"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(IoErrorText(code), text) << code;
}

// The two numberings overlap: on Linux EIO is 5, while code 5 reads "File access denied".
// FromErrno therefore can't hand the number on as a code.
TEST(IoErrorText, ErrnoIsTranslatedByMeaning) {
  const std::pair<int, const char*> cases[] = {
      {ENOENT, "File not found"},
      {ENAMETOOLONG, "Invalid filename"},
      {EISDIR, "Invalid filename"},
      {ENOTDIR, "Invalid filename"},
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},
      {EPERM, "File access denied"},
      {EROFS, "File access denied"},
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
      // Numbers that happen to be codes of the table keep their own meaning.
      {EIO, "I/O error 5"},
      {EINTR, "I/O error 4"},
      {ENETUNREACH, "I/O error 101"},
  };
  for (const auto& [err, text] : cases) EXPECT_STREQ(IoError::FromErrno(err).what(), text) << err;
}

// Several errno values share one text, so the number itself must survive the translation.
TEST(IoErrorText, KeepsTheErrnoForTheSystemsOwnText) {
  for (int err : {ENOENT, EISDIR, EIO, EBADF, ENOSPC}) {
    EXPECT_EQ(IoError::FromErrno(err).systemError(), err) << err;
  }
  // An error built from a code came from no system call, so its errno is 0.
  EXPECT_EQ(IoError(kIoInvalidNumericInput).systemError(), 0);
}

}  // namespace
}  // namespace sorvel
