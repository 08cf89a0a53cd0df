// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/ByteSource.h"

#include <algorithm>

namespace sorvel {

// Copies what fits from the front of bytes_ and drops it there, so an exhausted source returns 0.
std::size_t MemorySource::Read(std::span<std::uint8_t> dst) {
  const std::size_t n = std::min(dst.size(), bytes_.size());
  std::copy_n(bytes_.begin(), n, dst.begin());
  bytes_ = bytes_.subspan(n);
  return n;
}

}  // namespace sorvel
