#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ByteSink.h"
#include "PageBuffer.h"
#include "SubstitutionTable.h"
#include "kernels/ExpandKernel.h"

namespace sorvel {

// For each byte, the targets of all table entries with that source in table
// order, or the byte itself where no entry has it: the whole-table scan per
// byte, done once.
class ByteMap {
 public:
  explicit ByteMap(const SubstitutionTable& table);

  std::span<const std::uint8_t> TargetsOf(std::uint8_t byte) const {
    return std::span(targets_).subspan(start_[byte], start_[byte + 1] - start_[byte]);
  }
  // True when every byte yields exactly one byte.
  bool IsOneToOne() const { return targets_.size() == 256; }
  // The most bytes one input byte yields.
  std::size_t MaxExpansion() const { return maxExpansion_; }
  // The room MapUntil needs for an input of n bytes.
  std::size_t OutputBound(std::size_t n) const { return n * maxExpansion_ + kExpandSlack; }

  struct Mapped {
    std::size_t read;     // input bytes before the stop byte, or all of them
    std::size_t written;  // bytes of their image
  };
  // Writes the image of `input` up to its first byte `stop` to `out`, which
  // holds OutputBound(input.size()) bytes. For a 1:1 table `out` may be the
  // input itself, and needs no more room than it.
  Mapped MapUntil(std::span<const std::uint8_t> input, std::uint8_t* out, std::uint8_t stop) const;

 private:
  std::size_t MapByteByByte(std::span<const std::uint8_t> input, std::uint8_t* out) const;

  std::array<std::uint32_t, 257> start_{};
  std::vector<std::uint8_t> targets_;
  std::size_t maxExpansion_ = 1;
  // The 1:1 kernel's table: where bytes expand, a marker that no other byte
  // maps to, so those places can be found and expanded afterwards.
  std::array<std::uint8_t, 256> lut_{};
  std::optional<std::uint8_t> marker_;
  // How many targets each expanding byte has, or 0 where they differ.
  std::uint32_t sameLength_ = 0;
  static constexpr std::uint32_t kLengthsDiffer = ~std::uint32_t{0};
  // Where every expanding byte has two targets: each expanding byte's first
  // and second, for the path whose cost does not grow with their share, taken
  // above one marker in kPairsFromOneIn bytes.
  std::array<std::uint8_t, 256> firstTargets_{}, secondTargets_{};
  static constexpr std::size_t kPairsFromOneIn = 64;
  std::array<std::uint8_t[Expansion::kSlot], 256> slots_{};
};

// Maps a stream block by block; the input ends at its first byte 26.
class StreamRecoder {
 public:
  explicit StreamRecoder(const SubstitutionTable& table) : map_(table) {}

  // Writes the image of the next input block to `out`, which holds
  // OutputBound(block.size()) bytes; returns the bytes written. After a byte
  // 26 the rest of the stream is dropped.
  std::size_t FeedInto(std::span<const std::uint8_t> block, std::uint8_t* out);
  // The same, written to `sink` in pieces whose image fits one buffer however
  // far the table expands a byte.
  void FeedTo(std::span<const std::uint8_t> block, ByteSink& sink);
  // The same, appended to a string.
  void Feed(std::span<const std::uint8_t> block, std::string& out);
  // For a 1:1 table: maps the block where it lies and returns the part that
  // counts (up to a byte 26).
  std::span<const std::uint8_t> FeedInPlace(std::span<std::uint8_t> block);
  bool ended() const { return ended_; }
  // The input bytes mapped so far; once ended(), the offset of the byte 26.
  std::uint64_t taken() const { return taken_; }
  bool IsOneToOne() const { return map_.IsOneToOne(); }
  std::size_t MaxExpansion() const { return map_.MaxExpansion(); }
  std::size_t OutputBound(std::size_t n) const { return map_.OutputBound(n); }

 private:
  ByteMap map_;
  std::optional<PageBuffer> image_;  // FeedTo's, made on its first call
  bool ended_ = false;
  std::uint64_t taken_ = 0;
};

}  // namespace sorvel
