// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "guess/CharModel.h"
#include "guess/TableChains.h"

namespace sorvel {

// Chains that give the same result on the bytes read may still differ on
// bytes that were not read: those bytes, as a set. None when they are one map.
std::array<bool, 256> BytesWhereChainsDiffer(const TableChains& tables,
                                             const std::vector<Chain>& chains);

// The places of a stream where such a byte occurs, each with the bytes around
// it, a line end between places; up to kMaxBytes of them. The stream ends at
// its first byte 26, as a conversion does.
class DifferingPlaces {
 public:
  static constexpr std::size_t kAround = 32;
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 10;

  explicit DifferingPlaces(const std::array<bool, 256>& differing) : differing_(differing) {}

  // The next bytes of the stream.
  void Feed(std::span<const std::uint8_t> block);
  // Nothing more is needed: the places are enough, or the stream has ended.
  bool Done() const { return ended_ || text_.size() >= kMaxBytes; }
  const std::string& Text() const { return text_; }

 private:
  void Emit(std::uint64_t from, std::uint64_t to, std::span<const std::uint8_t> block);

  std::array<bool, 256> differing_;
  std::string text_;
  std::string tail_;             // the last kAround bytes before the block
  std::uint64_t offset_ = 0;     // of the block in the stream
  std::uint64_t emitted_ = 0;    // the stream's bytes before this are in text_ or left out
  std::uint64_t windowEnd_ = 0;  // bytes before this follow a differing byte closely
  bool ended_ = false;
};

// Which of `chains`, in their fixed order, to take for a stream whose
// differing places are `places`: the first, unless another leads it there by
// kAutoMinMarginBits. An index into `chains`.
std::size_t ChooseByPlaces(const TableChains& tables, const std::vector<Chain>& chains,
                           std::span<const std::uint8_t> places,
                           const CharModel& model = CharModel::Embedded());

}  // namespace sorvel
