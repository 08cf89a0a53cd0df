// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sorvel {

// fsync(2), through a function that a test may replace to see what is flushed.
using SyncFunction = int (*)(int fd);
int SyncToDisk(int fd);
// Returns the function used until now.
SyncFunction ReplaceSyncFunction(SyncFunction sync);

}  // namespace sorvel
