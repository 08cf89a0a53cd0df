// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sorvel {

// A failure that the shell reports to the user with its message text.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// An I/O failure of the file layer: the code picks the text.
class IoError : public Failure {
 public:
  explicit IoError(int code);
  // Translates a Linux errno value by meaning; an errno without a meaning of
  // its own is reported by number, even where that number is one of ours.
  static IoError FromErrno(int err);
  int code() const { return code_; }
  // The errno the failure came from, or 0: the command-line tool reports the
  // system's own text for it, where the window keeps the code's text.
  int systemError() const { return systemError_; }
  // The same failure, its text followed by what it concerns.
  IoError About(const std::string& what) const;
  // The same failure of a write that began to overwrite a file and could not
  // finish: `copy` holds the complete new content, and the text says so.
  IoError WithCopyKeptIn(const std::string& copy) const;
  // That file, or "" when the old content is in place.
  const std::string& keptCopy() const { return keptCopy_; }

 private:
  IoError(int code, const std::string& text, int systemError)
      : Failure(text), code_(code), systemError_(systemError) {}
  int code_;
  int systemError_ = 0;
  std::string keptCopy_;
};

// The sentence that names where the complete new content is.
std::string KeptCopyText(const std::string& copy);

// A table count above the capacity: the first kTableCapacity entries are loaded.
class TableOverCapacity : public Failure {
 public:
  TableOverCapacity(const std::string& message, std::int64_t count)
      : Failure(message), count_(count) {}
  std::int64_t count() const { return count_; }

 private:
  std::int64_t count_;
};

inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoInvalidFilename = 3;
inline constexpr int kIoTooManyOpenFiles = 4;
inline constexpr int kIoAccessDenied = 5;
inline constexpr int kIoReadBeyondEnd = 100;
inline constexpr int kIoDiskFull = 101;
inline constexpr int kIoFileNotAssigned = 105;
inline constexpr int kIoInvalidNumericInput = 106;

std::string IoErrorText(int code);

// Throws IoError::FromErrno(err).
[[noreturn]] void ThrowErrno(int err);

// Failures of moving the editor text between the editor and a file.
Failure CannotOpenFile(const std::string& path);
Failure CannotCreateFile(const std::string& path);
Failure StreamWriteError();
Failure TextExceedsMemoCapacity();

}  // namespace sorvel
