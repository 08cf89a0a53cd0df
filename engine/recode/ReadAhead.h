// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "io/ByteSource.h"
#include "io/PageBuffer.h"

namespace sorvel {

// Reads a source on a thread of its own, one block ahead: while the caller
// works on one block, the thread reads the next into the other buffer. Each
// block is what one Read of the source gave, as when read in turn; a read's
// failure comes out of Next where its block would have.
class ReadAhead {
 public:
  ReadAhead(ByteSource& source, std::size_t blockSize);
  // Waits for a read under way, and reads no more.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next block, empty at the end of the source; the caller's, to change
  // too, until it asks for the next one.
  std::span<std::uint8_t> Next();

 private:
  struct Slot {
    std::optional<PageBuffer> buffer;
    bool full = false;
    std::size_t length = 0;
    std::exception_ptr failure;
  };
  void ReadAll();

  ByteSource& source_;
  std::size_t blockSize_;
  Slot slots_[2];
  int taken_ = -1;  // the slot the caller holds
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread reader_;  // last: it starts once the rest is made
};

}  // namespace sorvel
