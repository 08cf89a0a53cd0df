#include "files/DiskSync.h"

#include <unistd.h>

namespace sorvel {
namespace {

SyncFunction currentSync = ::fsync;

}  // namespace

int SyncToDisk(int fd) { return currentSync(fd); }

SyncFunction ReplaceSyncFunction(SyncFunction sync) {
  const SyncFunction previous = currentSync;
  currentSync = sync;
  return previous;
}

}  // namespace sorvel
