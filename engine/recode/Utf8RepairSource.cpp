// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/Utf8RepairSource.h"

#include <algorithm>

namespace sorvel {
namespace {

constexpr std::size_t kMaxBlock = std::size_t{1} << 20;

}  // namespace

std::size_t Utf8RepairSource::Read(std::span<std::uint8_t> dst) {
  if (dst.empty()) return 0;
  // A character gives one byte from one to four: what is read never yields
  // more than `dst` holds.
  block_.resize(std::min(dst.size(), kMaxBlock));
  while (!done_) {
    const std::size_t n = input_.Read(block_);
    if (n == 0) repair_.Finish();
    const std::size_t made = n == 0 ? 0 : repair_.Feed(std::span(block_).first(n), dst.data());
    if (repair_.fault()) throw RepairFailure{*repair_.fault()};
    done_ = n == 0 || repair_.ended();
    if (made > 0) return made;
  }
  return 0;
}

}  // namespace sorvel
