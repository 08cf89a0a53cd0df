// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/ByteWindows.h"

#include <utility>

namespace sorvel {
namespace {

// Sorts `keys` by all four bytes, least significant first, with `other` as
// room of the same size: a few passes whatever their order. Returns the half
// that holds them sorted.
std::span<std::uint32_t> Sort(std::span<std::uint32_t> keys, std::span<std::uint32_t> other) {
  std::array<std::array<std::uint32_t, 256>, 4> counts{};
  for (const std::uint32_t key : keys) {
    for (std::size_t digit = 0; digit < 4; ++digit) ++counts[digit][(key >> (8 * digit)) & 0xFF];
  }
  for (std::size_t digit = 0; digit < 4; ++digit) {
    std::array<std::uint32_t, 256>& start = counts[digit];
    // A digit that all keys share leaves their order as it is.
    if (start[(keys.front() >> (8 * digit)) & 0xFF] == keys.size()) continue;
    std::uint32_t at = 0;
    for (std::uint32_t& count : start) at += std::exchange(count, at);
    for (const std::uint32_t key : keys) other[start[(key >> (8 * digit)) & 0xFF]++] = key;
    std::swap(keys, other);
  }
  return keys;
}

}  // namespace

ByteWindows::ByteWindows(std::span<const std::uint8_t> text) : text_(text) {
  for (const std::uint8_t byte : text) ++bytes_[byte];
  if (text.size() < kWidth) return;
  const std::size_t places = text.size() - (kWidth - 1);
  room_.resize(2 * places);
  const std::span<std::uint32_t> first = std::span(room_).first(places);
  const std::span<std::uint32_t> second = std::span(room_).last(places);
  // The three bytes before a place.
  std::uint32_t before = text[0] | std::uint32_t{text[1]} << 8 | std::uint32_t{text[2]} << 16;
  for (std::size_t at = kWidth - 1; at < text.size(); ++at) {
    const std::uint32_t key = before | std::uint32_t{text[at]} << 24;
    first[at - (kWidth - 1)] = key;
    before = key >> 8;
  }
  // Each different window once, where the sorted ones were, and its count in
  // the other half.
  const std::span<std::uint32_t> windows = Sort(first, second);
  const std::span<std::uint32_t> counts = windows.data() == first.data() ? second : first;
  std::size_t different = 0;
  for (std::size_t at = 0, end; at < places; at = end) {
    for (end = at + 1; end < places && windows[end] == windows[at];) ++end;
    windows[different] = windows[at];
    counts[different++] = static_cast<std::uint32_t>(end - at);
  }
  windows_ = windows.first(different);
  counts_ = counts.first(different);
}

}  // namespace sorvel
