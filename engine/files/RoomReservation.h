// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

namespace sorvel {

// fallocate(2) of the first `length` bytes keeping the size, through a function
// that a test may replace to stand for a file system that has none.
using ReserveFunction = int (*)(int fd, off_t length);
int ReserveRoom(int fd, off_t length);
// Returns the function used until now.
ReserveFunction ReplaceReserveFunction(ReserveFunction reserve);

}  // namespace sorvel
