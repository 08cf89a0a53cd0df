// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "kernels/KernelChoice.h"
#include "kernels/MapKernel.h"
#include "table/SubstitutionTable.h"

namespace sorvel {

// For each byte, the targets of all table entries with that source in table
// order, or the byte itself where no entry has it: the whole-table scan per
// byte, done once, and the kernel's plans for it.
class ByteMap {
 public:
  explicit ByteMap(const SubstitutionTable& table, const MapKernel& kernel = ChosenMapKernel());

  std::span<const std::uint8_t> TargetsOf(std::uint8_t byte) const {
    return std::span(targets_).subspan(start_[byte], start_[byte + 1] - start_[byte]);
  }
  // True when every byte yields exactly one byte.
  bool IsOneToOne() const { return targets_.size() == 256; }
  const MapKernel& kernel() const { return *kernel_; }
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
  using Counts = std::array<std::uint32_t, 256>;
  // Marks the expanding bytes in `lut` and plans their expansion.
  void PlanExpansion(const Counts& count, std::array<std::uint8_t, 256>& lut);
  void PlanShortExpansion();
  enum class Path { kMarkers, kSame, kSameDense, kShort };  // how expanding bytes are expanded
  Path ChoosePath(std::size_t extra, std::size_t of) const;
  // The bytes that `bytes` give beyond one each.
  std::size_t ExtraBytes(std::span<const std::uint8_t> bytes) const;

  const MapKernel* kernel_;
  std::array<std::uint32_t, 257> start_{};
  std::vector<std::uint8_t> targets_;
  std::size_t maxExpansion_ = 1;
  // The 1:1 kernel's table: where bytes expand, a marker that no other byte
  // maps to, so those places can be found and expanded afterwards.
  MapPlan plan_;
  std::uint8_t marker_ = 0;
  // How many targets each expanding byte has, or 0 where they differ.
  std::uint32_t sameLength_ = 0;
  static constexpr std::uint32_t kLengthsDiffer = ~std::uint32_t{0};
  // Where every expanding byte has as many targets, up to a slot: the loop
  // whose cost grows less with their share, taken above one marker in
  // kSameFromOneIn bytes, and its form for more than one in kDenseFromOneIn
  // (Russian prose whose capitals give two bytes, bench/compare.sh's text).
  static constexpr std::size_t kSameFromOneIn = 100;
  static constexpr std::size_t kDenseFromOneIn = 36;
  std::array<std::uint8_t[Expansion::kSlot], 256> slots_{};
  // Where no byte has more than three targets: the path whose cost does not
  // depend on their share, taken where the kernel says it pays.
  bool hasShort_ = false;
  ShortExpansion short_{};
};

}  // namespace sorvel
