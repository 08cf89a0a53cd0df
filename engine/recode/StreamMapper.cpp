// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/StreamMapper.h"

#include <algorithm>

#include "table/TableTextReader.h"

namespace sorvel {
namespace {

// The most bytes one piece of FeedTo writes.
constexpr std::size_t kMaxImage = std::size_t{2} << 20;

}  // namespace

std::size_t StreamMapper::FeedInto(std::span<const std::uint8_t> block, std::uint8_t* out) {
  if (ended_) return 0;
  const ByteMap::Mapped mapped = map_.MapUntil(block, out, kEndOfContent);
  // A count short of the block means the byte 26 was met: in a block of 10 with it at offset 4,
  // read is 4, so taken_ grows by 4 and rests on its offset.
  ended_ = mapped.read < block.size();
  taken_ += mapped.read;
  return mapped.written;
}

void StreamMapper::Feed(std::span<std::uint8_t> block, ByteSink& sink) {
  if (!map_.IsOneToOne()) return FeedTo(block, sink);
  // A 1:1 image is as long as what was read.
  sink.Write(block.first(FeedInto(block, block.data())));
}

void StreamMapper::FeedTo(std::span<const std::uint8_t> block, ByteSink& sink) {
  // With an expansion of 16 a piece is 2097152 / 16 = 131072 input bytes. The floor of 1 keeps the
  // loop moving where the expansion exceeds kMaxImage.
  const std::size_t piece = std::max<std::size_t>(1, kMaxImage / map_.MaxExpansion());
  if (!image_) image_.emplace(map_.OutputBound(piece));
  const std::span<std::uint8_t> image = image_->span();
  for (std::size_t at = 0; at < block.size() && !ended_; at += piece) {
    sink.Write(
        image.first(FeedInto(block.subspan(at, std::min(piece, block.size() - at)), image.data())));
  }
}

}  // namespace sorvel
