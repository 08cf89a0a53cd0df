// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RoomReservation.h"

#include <fcntl.h>

#include <utility>

namespace sorvel {
namespace {

// Sends each reservation through one function pointer shared by the whole process, at first
// fallocate(2) with FALLOC_FL_KEEP_SIZE, so that a replacement serves later ReserveRoom() calls
// until it is swapped back.
int KeepSizeAllocate(int fd, off_t length) {
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
}
ReserveFunction currentReserve = KeepSizeAllocate;

}  // namespace

int ReserveRoom(int fd, off_t length) { return currentReserve(fd, length); }

ReserveFunction ReplaceReserveFunction(ReserveFunction reserve) {
  return std::exchange(currentReserve, reserve);
}

}  // namespace sorvel
