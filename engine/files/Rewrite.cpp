// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/DiskSync.h"
#include "files/RoomReservation.h"
#include "io/Descriptor.h"
#include "io/Failure.h"
#include "io/PageBuffer.h"

namespace sorvel {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

// Copies bytes [begin, end) of `from` to the same place in `to`.
void CopyRange(int from, int to, off_t begin, off_t end) {
  PageBuffer buffer(kCopyBlock);
  for (off_t at = begin; at < end;) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(end - at, kCopyBlock));
    const ssize_t got = ::pread(from, buffer.span().data(), want, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowErrno(errno);
    if (got == 0) ThrowErrno(EIO);
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::pwrite(to, buffer.span().data() + done, got - done, at + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowErrno(errno);
      done += n;
    }
    at += got;
  }
}

// Room for the new content, where the file system can reserve it.
void Reserve(int to, off_t size) {
  if (size <= 0 || ReserveRoom(to, size) == 0) return;
  const int err = errno;
  // Without a reservation the order of the copy serves.
  if (err == ENOSPC || err == EDQUOT) ThrowErrno(err);
}

}  // namespace

void Rewrite(int from, int to, bool& oldChanged) {
  const off_t size = StatOf(from).st_size;
  const off_t oldSize = StatOf(to).st_size;
  try {
    Reserve(to, size);
    if (size > oldSize) CopyRange(from, to, oldSize, size);
  } catch (const IoError&) {
    // Cutting at the old end also frees what a reservation that failed half
    // way kept past it.
    (void)!::ftruncate(to, oldSize);
    throw;
  }
  oldChanged = oldSize > 0;
  CopyRange(from, to, 0, std::min(size, oldSize));
  if (::ftruncate(to, size) != 0) ThrowErrno(errno);
}

void SyncWritten(int fd) {
  if (SyncToDisk(fd) != 0 && errno != EINVAL) ThrowErrno(errno);
}

}  // namespace sorvel
