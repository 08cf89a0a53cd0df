// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvel {

// The bytes between two starts of the disk writes of a new file.
inline constexpr std::size_t kWriteBehindWindow = std::size_t{1} << 20;

// Whether renaming a file over another in this folder makes the kernel start
// the disk writes of the whole renamed file first, as ext4 does.
bool RenameOverFlushesFirst(int folderFd);

// Starts the disk writes of a new file while it is written, a window at a
// time, without waiting for them: for a file whose writes must start before
// the run ends anyway. Left to the end they all come at once, and on ext4 the
// replaced file's blocks are then freed (and discarded) behind that queue.
class WriteBehind {
 public:
  explicit WriteBehind(int fd) : fd_(fd) {}

  // `bytes` more were written at the end of the file.
  void Wrote(std::size_t bytes);

 private:
  int fd_;
  std::uint64_t written_ = 0;
  std::uint64_t started_ = 0;  // the writes of the bytes before this have begun
  bool on_ = true;
};

}  // namespace sorvel
