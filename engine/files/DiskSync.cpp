// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DiskSync.h"

#include <unistd.h>

#include <utility>

namespace sorvel {
namespace {

SyncFunction currentSync = ::fsync;

}  // namespace

int SyncToDisk(int fd) { return currentSync(fd); }

// Passing the returned function to a second call puts the earlier one back.
SyncFunction ReplaceSyncFunction(SyncFunction sync) { return std::exchange(currentSync, sync); }

}  // namespace sorvel
