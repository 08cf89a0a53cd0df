// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WriteBehind.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <cerrno>

#include "io/Failure.h"

namespace sorvel {
namespace {

// The bytes did not reach the disk: the file must not take the old one's place.
bool ContentLost(int err) { return err == EIO || err == ENOSPC || err == EDQUOT; }

}  // namespace

bool RenameOverFlushesFirst(int folderFd) {
  struct statfs fs {};
  return ::fstatfs(folderFd, &fs) == 0 && fs.f_type == EXT4_SUPER_MAGIC;
}

void WriteBehind::Wrote(std::size_t bytes) {
  written_ += bytes;
  if (!on_ || written_ - started_ < kWriteBehindWindow) return;
  if (::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                        SYNC_FILE_RANGE_WRITE) != 0) {
    if (ContentLost(errno)) ThrowErrno(errno);
    // Not to be had here: the writes are left to the kernel, as without it.
    on_ = false;
    return;
  }
  started_ = written_;
}

}  // namespace sorvel
