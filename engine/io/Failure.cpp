// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/Failure.h"

#include <cerrno>

namespace sorvel {

// Builds the file layer's failures: FromErrno maps an errno to a code, the code picks the text,
// and the errno is kept beside it. About and WithCopyKeptIn leave their error unchanged and return
// a new one with longer text and the same code and errno. ThrowErrno throws what FromErrno builds.
IoError::IoError(int code) : Failure(IoErrorText(code)), code_(code) {}

std::string IoErrorText(int code) {
  switch (code) {
    case kIoFileNotFound:
      return "File not found";
    case kIoInvalidFilename:
      return "Invalid filename";
    case kIoTooManyOpenFiles:
      return "Too many open files";
    case kIoAccessDenied:
      return "File access denied";
    case kIoReadBeyondEnd:
      return "Read beyond end of file";
    case kIoDiskFull:
      return "Disk full";
    case kIoInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

IoError IoError::FromErrno(int err) {
  int code = 0;
  switch (err) {
    case ENOENT:
      code = kIoFileNotFound;
      break;
    case ENAMETOOLONG:
    case EISDIR:
    case ENOTDIR:
      code = kIoInvalidFilename;
      break;
    case EMFILE:
    case ENFILE:
      code = kIoTooManyOpenFiles;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      code = kIoAccessDenied;
      break;
    case ENOSPC:
    case EDQUOT:
      code = kIoDiskFull;
      break;
    default:
      // The number becomes the code, and the text is made here instead of by IoErrorText: EIO is
      // 5, which that function would report as "File access denied".
      return IoError(err, "I/O error " + std::to_string(err), err);
  }
  return IoError(code, IoErrorText(code), err);
}

std::string KeptCopyText(const std::string& copy) {
  return "the complete new content is in " + copy;
}

IoError IoError::About(const std::string& what) const {
  IoError about(code_, std::string(this->what()) + ": " + what, systemError_);
  // The constructor leaves keptCopy_ empty, so it is carried over here; otherwise keptCopy() would
  // return "" although the text still names the copy.
  about.keptCopy_ = keptCopy_;
  return about;
}

IoError IoError::WithCopyKeptIn(const std::string& copy) const {
  // A full disk reads "Disk full; the complete new content is in" and then the path.
  IoError kept(code_, std::string(what()) + "; " + KeptCopyText(copy), systemError_);
  kept.keptCopy_ = copy;
  return kept;
}

void ThrowErrno(int err) { throw IoError::FromErrno(err); }

Failure CannotOpenFile(const std::string& path) { return Failure("Cannot open file " + path); }
Failure CannotCreateFile(const std::string& path) { return Failure("Cannot create file " + path); }
Failure StreamWriteError() { return Failure("Stream write error"); }
Failure TextExceedsMemoCapacity() { return Failure("Text exceeds memo capacity"); }

}  // namespace sorvel
