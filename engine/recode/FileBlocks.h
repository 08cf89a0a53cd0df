// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "io/ByteSink.h"
#include "io/ByteSource.h"
#include "recode/ByteMap.h"

namespace sorvel {

// The blocks of a regular file, each read, mapped and written by the same
// thread (moving a block to another core's cache cost more than the map), the
// writes taking turns in block order.
inline constexpr std::size_t kFileBlock = std::size_t{1} << 20;

// The rooms of all threads together, each a block and, where bytes expand,
// its image: blocks of at most kFileBlock, smaller for many threads or where
// bytes expand, so that memory stays small however many threads run. Smaller
// rooms cost time: with a third less, 12-17 % where bytes expand.
inline constexpr std::size_t kFileBlockRooms = 3 * kFileBlock;
// The bytes each block reads, with `threads` threads in all.
std::size_t FileBlockSize(const ByteMap& map, unsigned threads);
// Up to this expansion the blocks stay large enough to pay.
inline constexpr std::size_t kFileBlocksExpandUpTo = 16;

// The threads beside the caller's that pay for a file's blocks through `map`,
// with `cores` cores; 0 where none do.
unsigned FileBlockThreads(const ByteMap& map, bool toCharacterDevice, unsigned cores);

struct FileBlocksResult {
  bool started = false;              // false: no thread could be started and nothing was read
  std::optional<std::uint64_t> cut;  // the offset of the first byte 26 from where the rest began
  std::uint64_t read = 0;            // bytes used, as reading in turn kFileBlock at a time would
  int error = 0;                     // the errno of the read that failed after them, or 0
};

// Maps the rest of a regular file through `map`, which expands a byte to at
// most kFileBlocksExpandUpTo bytes, into `output` on
// the calling thread and `threads` more, up to the first byte 26 or the first
// read that fails, block by block in order: the same bytes as reading it in turn.
// Rethrows what `output` throws.
FileBlocksResult ConvertFileBlocks(ByteSource::RegularRest rest, const ByteMap& map,
                                   ByteSink& output, unsigned threads);

}  // namespace sorvel
