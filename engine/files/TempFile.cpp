// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TempFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "io/Failure.h"

namespace sorvel {
namespace {

// Makes a file in a folder, unnamed through O_TMPFILE or else under a random name, and later
// links, renames, keeps or removes it. An empty name_ marks the unnamed state; name_ and record_
// are set and cleared together, so the destructor and the signal handlers agree on what there is
// to unlink. Creating, linking, renaming and Remove() hold the cleanup signals, so that none ends
// the process between the file operation and its bookkeeping.
bool unnamedAllowed = true;
constexpr int kNameAttempts = 100;

std::string RandomName(const std::string& prefix) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, 0) != sizeof random) ThrowErrno(errno);
  std::string name = prefix;
  // The terminating zero is not a letter, so the modulus is 62: a random byte 65 gives index 3,
  // 'd'.
  for (unsigned char r : random) name.push_back(kLetters[r % (sizeof kLetters - 1)]);
  return name;
}

// Errors that mean the file system or the kernel has no unnamed files.
bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

}  // namespace

void TempFile::AllowUnnamed(bool allow) { unnamedAllowed = allow; }

TempFile::TempFile(int folderFd, const char* prefix, mode_t mode)
    : folder_(folderFd), prefix_(prefix) {
  if (unnamedAllowed) {
    const int fd = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = UniqueFd(fd);
      return;
    }
    if (!NoUnnamedFiles(errno)) ThrowErrno(errno);
  }
  CreateNamed(mode);
}

TempFile::~TempFile() {
  // record_ is destroyed after this body, so the handlers still know the name until it is
  // unlinked.
  if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
}

void TempFile::CreateNamed(mode_t mode) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = RandomName(prefix_);
    // Recorded first, while signals wait: a name that cannot be recorded is not made.
    const CleanupSignalsHeld held;
    // Declared after `held`, so destroyed before it: when the name turns out to be another's file
    // (EEXIST), the record is gone before a noted signal can act on it and unlink that file.
    CleanupRecord record(folder_, name);
    const int fd =
        ::openat(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = UniqueFd(fd);
      name_ = name;
      record_ = std::move(record);
      return;
    }
    if (errno != EEXIST) ThrowErrno(errno);
  }
  ThrowErrno(EEXIST);
}

void TempFile::GiveName() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = RandomName(prefix_);
    const CleanupSignalsHeld held;
    CleanupRecord record(folder_, name);
    // Following the /proc link reaches the open file itself; linkat() does not replace an existing
    // name, so a clash shows as EEXIST and another name is tried.
    int linked = ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {
      // No /proc: the kernel links a descriptor itself for a caller that may.
      linked = ::linkat(fd_.get(), "", folder_, name.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) {
      name_ = name;
      record_ = std::move(record);
      return;
    }
    if (errno != EEXIST) ThrowErrno(errno);
  }
  ThrowErrno(EEXIST);
}

void TempFile::RenameOver(const std::string& name) {
  // This must come before the close: GiveName() links through fd_, and an unnamed file vanishes
  // with its last descriptor.
  if (name_.empty()) GiveName();
  fd_.Close();
  const CleanupSignalsHeld held;
  // On failure name_ and record_ stay set, so OpenForReading() still finds the content and the
  // destructor removes it.
  if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) ThrowErrno(errno);
  record_.Forget();
  name_.clear();
}

const std::string& TempFile::KeepName() {
  if (name_.empty()) GiveName();
  return name_;
}

void TempFile::Keep() {
  record_.Forget();
  name_.clear();
}

UniqueFd TempFile::OpenForReading() const {
  const int fd = ::openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno);
  return UniqueFd(fd);
}

void TempFile::Remove() {
  fd_.Close();
  if (name_.empty()) return;
  const CleanupSignalsHeld held;
  const int removed = ::unlinkat(folder_, name_.c_str(), 0);
  // Saved before the bookkeeping, which is done after a failure too, so the destructor does not
  // try the name again.
  const int err = errno;
  record_.Forget();
  name_.clear();
  if (removed != 0) ThrowErrno(err);
}

}  // namespace sorvel
