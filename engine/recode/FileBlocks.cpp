// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/FileBlocks.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>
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

// The blocks in order, each taken by the first thread free for it, and the
// turn to write passed on. A thread holds one block at a time, so the blocks
// taken and not yet written are fewer than the threads: block n waits on
// semaphore n % threads, which a write wakes for the one block whose turn
// comes. Measured on 256 MiB to /dev/null: one condition for all, which woke
// every waiting thread at each write, made five threads slower than one;
// blocks dealt out in a fixed round ran a third slower with two threads while
// other work took cores; sleeping at once while waiting made seven threads
// three times slower than looking for the turn a while first.
class Turns {
 public:
  explicit Turns(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) wake_.push_back(std::make_unique<Semaphore>(0));
  }

  std::uint64_t Take() { return next_.fetch_add(1, std::memory_order_relaxed); }

  // Returns once `block` is the next to write; false once the run is stopped.
  bool WaitFor(std::uint64_t block) {
    const auto until = std::chrono::steady_clock::now() + kLookFor;
    while (!stopped() && written_.load(std::memory_order_acquire) != block &&
           std::chrono::steady_clock::now() < until) {
      // Not a pause: where threads outnumber free cores, the turn's holder gets one.
      std::this_thread::yield();
    }
    // Block 0 is no one's to pass on.
    if (block > 0) wake_[block % wake_.size()]->acquire();
    return !stopped();
  }

  // Block `written` - 1 is written.
  void Pass(std::uint64_t written) {
    written_.store(written, std::memory_order_release);
    wake_[written % wake_.size()]->release();
  }

  void Stop() {
    stopped_.store(true, std::memory_order_release);
    for (const auto& wake : wake_) wake->release();
  }
  bool stopped() const { return stopped_.load(std::memory_order_acquire); }

 private:
  using Semaphore = std::counting_semaphore<>;
  static constexpr auto kLookFor = std::chrono::microseconds(500);

  std::vector<std::unique_ptr<Semaphore>> wake_;
  std::atomic<std::uint64_t> next_{0};     // the next block to take
  std::atomic<std::uint64_t> written_{0};  // the blocks written
  std::atomic<bool> stopped_{false};
};

class BlockTurns {
 public:
  // Blocks sized for the caller's thread and `threads` more.
  BlockTurns(ByteSource::RegularRest rest, const ByteMap& map, ByteSink& output, unsigned threads)
      : rest_(rest),
        map_(map),
        output_(output),
        block_(FileBlockSize(map, threads + 1)),
        turns_(threads + 1) {}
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
  void Stop() { turns_.Stop(); }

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
    if (turns_.stopped()) return false;
    const std::uint64_t number = turns_.Take();
    const std::size_t size = block_;
    const Block block = ReadAndMap(rest_.fd, rest_.offset + number * size, map_, room);
    if (!turns_.WaitFor(number)) return false;
    output_.Write({room.out(), block.image});
    // The turn orders these, the blocks' writes.
    const std::uint64_t at = result_.read;
    result_.read += block.read;
    bool last = true;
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
    if (last) {
      Stop();
      return false;
    }
    turns_.Pass(number + 1);
    return true;
  }

  ByteSource::RegularRest rest_;
  const ByteMap& map_;
  ByteSink& output_;
  const std::size_t block_;  // the bytes each block reads
  Turns turns_;
  std::mutex mutex_;
  FileBlocksResult result_;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace

// As many as pay for the kernel's 1:1 map, and one more for a map that
// expands, which costs more. Into a file's pages or a pipe more cost time,
// since the writes bound the run; where the writes cost nothing, as to
// /dev/null, two more paid (bench/interleave.py, 256 MiB of KOI8-R prose), up
// to half the cores, where more slowed the run once other work took cores.
unsigned FileBlockThreads(const ByteMap& map, bool toCharacterDevice, unsigned cores) {
  if (cores < 2 || map.MaxExpansion() > kFileBlocksExpandUpTo) return 0;
  const unsigned threads = map.kernel().blockThreads + (map.IsOneToOne() ? 0 : 1);
  const unsigned toFile = std::min(threads, cores - 1);
  return toCharacterDevice ? std::max(toFile, std::min(threads + 2, cores / 2)) : toFile;
}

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
