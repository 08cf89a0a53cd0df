// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/FileBlocks.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "io/PageBuffer.h"
#include "table/TableTextReader.h"

namespace sorvel {
namespace {

constexpr std::size_t kPage = 4096;

// One block as read and mapped.
struct Block {
  std::size_t read = 0;    // bytes read
  std::size_t mapped = 0;  // of them, all or those before a byte 26
  std::size_t image = 0;   // the bytes their image takes
  int error = 0;           // the read failed after `read` bytes
};

// A thread's room: the block as read and, where bytes expand, its image.
struct Room {
  Room(const ByteMap& map, std::size_t block)
      : input(block), image(map.IsOneToOne() ? 0 : map.OutputBound(block)) {}
  std::span<std::uint8_t> in() { return input.span(); }
  std::uint8_t* out() { return image.span().empty() ? input.span().data() : image.span().data(); }
  PageBuffer input;
  PageBuffer image;
};

Block ReadAndMap(int fd, std::uint64_t offset, const ByteMap& map, Room& room) {
  Block block;
  const std::span<std::uint8_t> into = room.in();
  while (block.read < into.size()) {
    const ssize_t n = ::pread(fd, into.data() + block.read, into.size() - block.read,
                              static_cast<off_t>(offset + block.read));
    if (n > 0) {
      block.read += static_cast<std::size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      block.error = errno;
      break;
    }
  }
  const ByteMap::Mapped mapped = map.MapUntil(into.first(block.read), room.out(), kEndOfContent);
  block.mapped = mapped.read;
  block.image = mapped.written;
  return block;
}

class BlockTurns {
 public:
  // Blocks sized for the caller's thread and `threads` more.
  BlockTurns(ByteSource::RegularRest rest, const ByteMap& map, ByteSink& output, unsigned threads)
      : rest_(rest), map_(map), output_(output), block_(FileBlockSize(map, threads + 1)) {}
  ~BlockTurns() {
    Stop();
    for (std::thread& thread : threads_) thread.join();
  }

  // Starts up to the threads it was made for; false when none could be started.
  bool Start(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    return !threads_.empty();
  }

  FileBlocksResult Finish() {
    Work();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    if (failure_) std::rethrow_exception(failure_);
    result_.started = true;
    return result_;
  }

 private:
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    turn_.notify_all();
  }

  void Work() {
    try {
      Room room(map_, block_);
      while (WorkOn(room)) {
      }
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
      Stop();
    }
  }

  // Reads, maps and writes the next block; false once the run is over.
  bool WorkOn(Room& room) {
    std::uint64_t number = 0;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return false;
      number = next_++;
    }
    const std::size_t size = block_;
    const Block block = ReadAndMap(rest_.fd, rest_.offset + number * size, map_, room);
    {
      std::unique_lock lock(mutex_);
      turn_.wait(lock, [&] { return stop_ || written_ == number; });
      if (stop_) return false;
    }
    output_.Write({room.out(), block.image});
    bool last = true;
    {
      std::lock_guard lock(mutex_);
      const std::uint64_t at = result_.read;
      result_.read += block.read;
      if (block.mapped < block.read) {
        result_.cut = at + block.mapped;
        // Reading in turn reads on to the end of its read or of the file.
        const std::uint64_t end =
            block.read < size ? result_.read : std::max(result_.read, rest_.size);
        result_.read = std::min(end, (*result_.cut / kFileBlock + 1) * kFileBlock);
      } else if (block.error != 0) {
        result_.error = block.error;
      } else {
        last = block.read < size;
      }
      written_ = number + 1;
      stop_ = last;
    }
    turn_.notify_all();
    return !last;
  }

  ByteSource::RegularRest rest_;
  const ByteMap& map_;
  ByteSink& output_;
  const std::size_t block_;  // the bytes each block reads
  std::mutex mutex_;
  std::condition_variable turn_;
  std::uint64_t next_ = 0;     // the next block to take
  std::uint64_t written_ = 0;  // the blocks written
  bool stop_ = false;
  FileBlocksResult result_;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace

std::size_t FileBlockSize(const ByteMap& map, unsigned threads) {
  // Each room holds the block and, where bytes expand, its image.
  const std::size_t room = kFileBlockRooms / std::max(threads, 2u);
  const std::size_t parts = map.IsOneToOne() ? 1 : 1 + map.MaxExpansion();
  return std::clamp(room / parts / kPage * kPage, kPage, kFileBlock);
}

FileBlocksResult ConvertFileBlocks(ByteSource::RegularRest rest, const ByteMap& map,
                                   ByteSink& output, unsigned threads) {
  BlockTurns turns(rest, map, output, threads);
  if (!turns.Start(threads)) return {};
  return turns.Finish();
}

}  // namespace sorvel
