// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "io/ByteSink.h"
#include "io/PageBuffer.h"
#include "recode/ByteMap.h"
#include "table/SubstitutionTable.h"

namespace sorvel {

// A map applied to one stream's blocks in order; the stream ends at its first
// byte 26, and whatever is fed after that is dropped.
class StreamMapper {
 public:
  explicit StreamMapper(const SubstitutionTable& table) : map_(table) {}

  // Maps the next block and writes its image to `sink`; the block may be
  // overwritten (a 1:1 table maps it where it lies).
  void Feed(std::span<std::uint8_t> block, ByteSink& sink);
  // The same for a block that stays as it is: written in pieces whose image
  // fits one buffer however far the table expands a byte.
  void FeedTo(std::span<const std::uint8_t> block, ByteSink& sink);

  bool ended() const { return ended_; }
  // The input bytes mapped so far; once ended(), the offset of the byte 26.
  std::uint64_t taken() const { return taken_; }

 private:
  // Writes the image of `block` to `out`, which holds OutputBound(block.size())
  // bytes, or which is the block itself for a 1:1 table; returns its size.
  std::size_t FeedInto(std::span<const std::uint8_t> block, std::uint8_t* out);

  ByteMap map_;
  std::optional<PageBuffer> image_;  // FeedTo's, made on its first call
  bool ended_ = false;
  std::uint64_t taken_ = 0;
};

}  // namespace sorvel
