#pragma once

#include <sys/types.h>

namespace sorvel {

// fsync(2), through a function that a test may replace to see what is flushed.
using SyncFunction = int (*)(int fd);
int SyncToDisk(int fd);
// Returns the function used until now.
SyncFunction ReplaceSyncFunction(SyncFunction sync);

// fallocate(2) of the first `length` bytes keeping the size, through a function
// that a test may replace to stand for a file system that has none.
using ReserveFunction = int (*)(int fd, off_t length);
int ReserveRoom(int fd, off_t length);
ReserveFunction ReplaceReserveFunction(ReserveFunction reserve);

}  // namespace sorvel
