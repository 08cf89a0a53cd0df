// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/Failure.h"

namespace sorvel {

// Turns failing system calls into IoError by way of ThrowErrno, while UniqueFd keeps a descriptor
// with one owner. Ownership moves through Release, which leaves -1 behind, the value that
// assignment and the destructor skip. ReadSome and WriteAll retry after EINTR, so a signal does
// not reach their callers as a failure.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void UniqueFd::Close() {
  // Released before closing, so the destructor does not close the same number again after a throw.
  // EINTR passes as success, since Linux has freed the descriptor by then.
  const int fd = Release();
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

UniqueFd OpenFile(const std::string& path, int flags, mode_t mode) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) ThrowErrno(errno);
  return UniqueFd(fd);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // "a/b" gives "a", but "/b" needs its own case: the substring before its slash is empty.
  return slash == 0 ? "/" : path.substr(0, slash);
}

UniqueFd OpenFolderOf(const std::string& path) {
  return OpenFile(FolderOf(path), O_PATH | O_DIRECTORY);
}

struct stat StatOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowErrno(errno);
  return st;
}

bool IsCharacterDevice(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::size_t ReadSome(int fd, std::span<std::uint8_t> dst) {
  for (;;) {
    const ssize_t n = ::read(fd, dst.data(), dst.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) ThrowErrno(errno);
  }
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    // A write may take fewer bytes than asked: after 4 of 10, the next round offers the other 6.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

void ClearNonBlocking(int fd) {
  // F_SETFL replaces the whole set of flags, so the current ones are read first and kept apart
  // from O_NONBLOCK.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowErrno(errno);
}

bool IsPipe(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

}  // namespace sorvel
