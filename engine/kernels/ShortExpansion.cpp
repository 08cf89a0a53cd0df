// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>

#include "kernels/ExpandKernel.h"

namespace sorvel {

// Lays out each byte's targets, one to three of them or `taken` is overrun, both packed with their
// count and as one table per position, with a value no byte has at that position standing in for a
// missing target.
void FillShortExpansion(const std::uint8_t* targets, const std::uint32_t* start,
                        ShortExpansion& expansion) {
  expansion.most = 0;
  std::array<std::array<bool, 256>, 3> taken{};
  for (int b = 0; b < 256; ++b) {
    const std::uint32_t count = start[b + 1] - start[b];
    expansion.most = std::max(expansion.most, count);
    for (std::uint32_t t = 0; t < count; ++t) taken[t][targets[start[b] + t]] = true;
  }
  expansion.absent[0] = -1;
  for (int t = 1; t < 3; ++t) {
    const auto free = std::find(taken[t].begin(), taken[t].end(), false);
    // -1 needs all 256 values taken, hence a different target here for each of the 256 bytes, so
    // no byte is then left to fill.
    expansion.absent[t] = free == taken[t].end() ? -1 : static_cast<int>(free - taken[t].begin());
  }
  for (int b = 0; b < 256; ++b) {
    const std::uint32_t count = start[b + 1] - start[b];
    for (std::uint32_t t = 0; t < 3; ++t) {
      const int absent = expansion.absent[t];
      const std::uint8_t target =
          t < count ? targets[start[b] + t] : static_cast<std::uint8_t>(absent);
      expansion.packed[b][t] = target;
      expansion.target[t][b] = target;
    }
    expansion.packed[b][3] = static_cast<std::uint8_t>(count);
  }
}

}  // namespace sorvel
