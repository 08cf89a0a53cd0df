#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "SubstitutionTable.h"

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

  // out[i] = image of in[i] for a 1:1 table; in and out may be one buffer.
  void MapOneToOne(const std::uint8_t* in, std::uint8_t* out, std::size_t n) const;
  // Appends the image of `input` to `out`; `scratch` is working room that a
  // caller keeps between calls.
  void Map(std::span<const std::uint8_t> input, std::string& out,
           std::vector<std::uint8_t>& scratch) const;

 private:
  void MapExpanding(std::span<const std::uint8_t> input, std::string& out) const;

  std::array<std::uint32_t, 257> start_{};
  std::vector<std::uint8_t> targets_;
  std::size_t maxExpansion_ = 1;
  // The 1:1 kernel's table: where bytes expand, a marker that no other byte
  // maps to, so those places can be found and patched afterwards.
  std::array<std::uint8_t, 256> lut_{};
  std::optional<std::uint8_t> marker_;
  // Where no byte yields more than 8: each byte's targets in one 8-byte slot,
  // so the byte-by-byte path stores without branching.
  static constexpr std::size_t kSlot = 8;
  std::array<std::array<std::uint8_t, kSlot>, 256> slots_{};
};

// Maps a stream block by block; the input ends at its first byte 26.
class StreamRecoder {
 public:
  explicit StreamRecoder(const SubstitutionTable& table) : map_(table) {}

  // Appends the image of the next input block to `out`; after a byte 26 the
  // rest of the stream is dropped.
  void Feed(std::span<const std::uint8_t> block, std::string& out);
  // For a 1:1 table: maps the block where it lies and returns the part that
  // counts (up to a byte 26).
  std::span<const std::uint8_t> FeedInPlace(std::span<std::uint8_t> block);
  bool ended() const { return ended_; }
  bool IsOneToOne() const { return map_.IsOneToOne(); }
  std::size_t MaxExpansion() const { return map_.MaxExpansion(); }

 private:
  ByteMap map_;
  std::vector<std::uint8_t> scratch_;
  bool ended_ = false;
};

}  // namespace sorvel
