#include "files/DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace sorvel {
namespace {

SyncFunction currentSync = ::fsync;

int KeepSizeAllocate(int fd, off_t length) {
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
}
ReserveFunction currentReserve = KeepSizeAllocate;

}  // namespace

int SyncToDisk(int fd) { return currentSync(fd); }

SyncFunction ReplaceSyncFunction(SyncFunction sync) {
  const SyncFunction previous = currentSync;
  currentSync = sync;
  return previous;
}

int ReserveRoom(int fd, off_t length) { return currentReserve(fd, length); }

ReserveFunction ReplaceReserveFunction(ReserveFunction reserve) {
  const ReserveFunction previous = currentReserve;
  currentReserve = reserve;
  return previous;
}

}  // namespace sorvel
