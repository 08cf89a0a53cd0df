// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "io/ByteSource.h"
#include "recode/Utf8Repair.h"

namespace sorvel {

// Thrown where the input cannot be repaired.
struct RepairFailure {
  RepairFault fault;
};

// The repaired bytes of `input`, read in blocks of at most the size asked
// for: a conversion reads them as it would read a file. Ends at the input's
// first byte 26 (cut() then gives its offset); throws RepairFailure at a
// fault, so that nothing after it is taken for a result.
class Utf8RepairSource : public ByteSource {
 public:
  Utf8RepairSource(ByteSource& input, MisreadSet set) : input_(input), repair_(set) {}

  std::size_t Read(std::span<std::uint8_t> dst) override;
  std::optional<std::uint64_t> cut() const {
    return repair_.ended() ? std::optional(repair_.taken()) : std::nullopt;
  }

 private:
  ByteSource& input_;
  Utf8Repair repair_;
  std::vector<std::uint8_t> block_;
  bool done_ = false;
};

}  // namespace sorvel
