// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sorvel {

// A text as the model sees it through any byte-for-byte table: what it scores
// at a place depends on that byte and the three before it, so a long text
// has far fewer different windows of four bytes than places, and every
// table's result is scored over them once each. Holds on to `text`.
class ByteWindows {
 public:
  static constexpr std::size_t kWidth = 4;

  explicit ByteWindows(std::span<const std::uint8_t> text);

  std::span<const std::uint8_t> text() const { return text_; }
  // The different windows of the places from kWidth - 1 on (the places
  // before have fewer bytes before them), the earliest byte in the lowest
  // eight bits, in ascending order; and how often each occurs.
  std::span<const std::uint32_t> windows() const { return windows_; }
  std::span<const std::uint32_t> counts() const { return counts_; }
  // How often each byte occurs.
  const std::array<std::uint32_t, 256>& bytes() const { return bytes_; }

 private:
  std::span<const std::uint8_t> text_;
  std::vector<std::uint32_t> room_;  // two halves: the sort's, then the windows and counts
  std::span<const std::uint32_t> windows_;
  std::span<const std::uint32_t> counts_;
  std::array<std::uint32_t, 256> bytes_{};
};

}  // namespace sorvel
