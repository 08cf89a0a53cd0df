// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "kernels/KernelChoice.h"
#include "kernels/MapKernel.h"
#include "recode/ByteMap.h"

namespace sorvel {

// What a row of tables makes of each byte, run after run: each table's run
// maps the previous run's output, and a run's input ends at its first byte 26.
// With no table every byte stays itself.
class ChainMap {
 public:
  explicit ChainMap(const MapKernel& kernel = ChosenMapKernel());
  // Adds one more run, through `map`, after the runs so far.
  void Then(const ByteMap& map);
  // Appends the chain's output for `input` to `out`.
  void Apply(std::span<const std::uint8_t> input, std::string& out) const;

  // What the chain makes of `byte`, and whether its output ends after that.
  const std::string& ImageOf(std::uint8_t byte) const { return images_[byte]; }
  bool EndsAfter(std::uint8_t byte) const { return ends_[byte]; }

  bool operator==(const ChainMap& other) const {
    return images_ == other.images_ && ends_ == other.ends_;
  }

 private:
  std::array<std::string, 256> images_;
  // True where a later run met a byte 26 in the image: its input, and so the
  // chain's output, ends after this image.
  std::array<bool, 256> ends_{};
  // Each image one byte and no end inside: a lookup table does the work.
  bool oneToOne_ = true;
  const MapKernel* kernel_;
  MapPlan plan_;
};

}  // namespace sorvel
