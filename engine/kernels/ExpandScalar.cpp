// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "kernels/ExpandKernel.h"

namespace sorvel {

// Replaces bytes by their targets one at a time, both for whole inputs and for the tails that the
// vector kernels leave. ExpandScalar finds the expanding places by the marker in `mapped`, and
// ExpandSameScalar passes its work on to it. ExpandShortScalar looks up each input byte directly
// and ends early at the stop byte.
std::size_t ExpandScalar(const Expansion& expansion, const std::uint8_t* mapped,
                         const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
  std::uint8_t* p = out;
  for (std::size_t i = 0; i < n; ++i) {
    if (mapped[i] != expansion.marker) {
      *p++ = mapped[i];
      continue;
    }
    // The marker tells only that a byte expands; the input byte tells which. With start[b] = 5 and
    // start[b + 1] = 8, targets 5 to 7 are copied.
    const std::uint32_t begin = expansion.start[in[i]];
    const std::uint32_t length = expansion.start[in[i] + 1] - begin;
    std::memcpy(p, expansion.targets + begin, length);
    p += length;
  }
  return static_cast<std::size_t>(p - out);
}

std::size_t ExpandSameScalar(const Expansion& expansion, const std::uint8_t* mapped,
                             const std::uint8_t* in, std::size_t n, std::uint8_t* out, bool) {
  return ExpandScalar(expansion, mapped, in, n, out);
}

Expanded ExpandShortScalar(const ShortExpansion& expansion, const std::uint8_t* in, std::size_t n,
                           std::uint8_t stop, std::uint8_t* out) {
  std::uint8_t* p = out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t byte = in[i];
    // The stop byte is not counted: found at index 5, it gives read = 5.
    if (byte == stop) return {i, static_cast<std::size_t>(p - out)};
    // Four bytes in one store: the targets and a byte that the next overwrites.
    std::memcpy(p, expansion.packed[byte], 4);
    // Only the real targets count: after a byte with two, p moves by 2.
    p += expansion.packed[byte][3];
  }
  return {n, static_cast<std::size_t>(p - out)};
}

}  // namespace sorvel
