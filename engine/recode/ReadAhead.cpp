// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/ReadAhead.h"

namespace sorvel {

// Two slots pass between a reader thread and the caller in strict turn: 0, 1, 0, 1. The full flag,
// guarded by the mutex, says whose a slot is: the thread fills it while the flag is clear, the
// caller uses it while it is set, and Next gives back the held slot before it waits for the other.
// A read of length 0 or a failure ends the thread, and that slot stays full for good.
ReadAhead::ReadAhead(ByteSource& source, std::size_t blockSize)
    : source_(source), blockSize_(blockSize) {
  for (Slot& slot : slots_) slot.buffer.emplace(blockSize_);
  reader_ = std::thread([this] { ReadAll(); });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

void ReadAhead::ReadAll() {
  for (int next = 0;; next ^= 1) {
    Slot& slot = slots_[next];
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || !slot.full; });
      if (stop_) return;
    }
    // The slot is this thread's until it is marked full.
    std::size_t length = 0;
    std::exception_ptr failure;
    try {
      length = source_.Read(slot.buffer->span().first(blockSize_));
    } catch (...) {
      // An exception that left the thread's function would terminate the process, so it travels in
      // the slot.
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      slot.length = length;
      slot.failure = failure;
      slot.full = true;
    }
    changed_.notify_all();
    if (length == 0 || failure) return;
  }
}

std::span<std::uint8_t> ReadAhead::Next() {
  std::unique_lock lock(mutex_);
  if (taken_ >= 0) {
    Slot& held = slots_[taken_];
    // The end and a failure stay: every later call gives them again.
    if (held.failure) std::rethrow_exception(held.failure);
    if (held.length == 0) return {};
    held.full = false;
    changed_.notify_all();
  }
  const int next = taken_ < 0 ? 0 : taken_ ^ 1;
  Slot& slot = slots_[next];
  changed_.wait(lock, [&] { return slot.full; });
  taken_ = next;
  if (slot.failure) std::rethrow_exception(slot.failure);
  return slot.buffer->span().first(slot.length);
}

}  // namespace sorvel
