// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/AlikeChains.h"

#include <algorithm>

#include "guess/TableGuess.h"
#include "table/TableTextReader.h"

namespace sorvel {

// Settles which of several chains to take by looking at the bytes on which they disagree.
// BytesWhereChainsDiffer() finds those bytes, DifferingPlaces collects the stream's text around
// them block by block, and ChooseByPlaces() ranks the chains on such text. Comparing each chain
// with the first is enough: chains that all match the first on a byte match each other there.
std::array<bool, 256> BytesWhereChainsDiffer(const TableChains& tables,
                                             const std::vector<Chain>& chains) {
  std::array<bool, 256> differ{};
  if (chains.empty()) return differ;
  const ChainMap first = tables.Map(chains.front());
  for (std::size_t i = 1; i < chains.size(); ++i) {
    const ChainMap other = tables.Map(chains[i]);
    for (std::size_t b = 0; b < 256; ++b) {
      const auto byte = static_cast<std::uint8_t>(b);
      if (first.ImageOf(byte) != other.ImageOf(byte) ||
          first.EndsAfter(byte) != other.EndsAfter(byte)) {
        differ[b] = true;
      }
    }
  }
  // The input's own byte 26 ends it whatever the tables make of it.
  differ[kEndOfContent] = false;
  return differ;
}

void DifferingPlaces::Emit(std::uint64_t from, std::uint64_t to,
                           std::span<const std::uint8_t> block) {
  // Overlapping windows are joined here. With differing bytes at 100 and 140, the first place
  // covers 68 to 132; the second asks for 108 onwards, is cut to 133, and follows without a line
  // end.
  from = std::max(from, emitted_);
  if (from >= to) return;
  if (from > emitted_ && !text_.empty()) text_ += '\n';
  for (std::uint64_t at = from; at < to; ++at) {
    // Bytes before the block come from the tail: with offset_ 100 and a tail of 32, position 98 is
    // tail_[30].
    text_ += static_cast<char>(at >= offset_ ? block[at - offset_]
                                             : tail_[tail_.size() - (offset_ - at)]);
  }
  emitted_ = to;
}

void DifferingPlaces::Feed(std::span<const std::uint8_t> block) {
  std::size_t i = 0;
  for (; i < block.size() && !Done(); ++i) {
    const std::uint8_t byte = block[i];
    if (byte == kEndOfContent) {
      ended_ = true;
      break;
    }
    const std::uint64_t at = offset_ + i;
    if (differing_[byte]) {
      // Near the stream's start there are fewer than kAround bytes to go back to: at position 5
      // this is 5.
      const std::uint64_t before = std::min<std::uint64_t>(kAround, at - offset_ + tail_.size());
      Emit(at - before, at + 1, block);
      windowEnd_ = at + 1 + kAround;
    } else if (at < windowEnd_) {
      Emit(at, at + 1, block);
    }
  }
  const std::size_t fed = i;
  // The old tail is joined first because a block may be shorter than kAround: after 10 new bytes,
  // 22 old ones remain.
  std::string tail = tail_;
  tail.append(reinterpret_cast<const char*>(block.data()), fed);
  tail_ = tail.substr(tail.size() - std::min(tail.size(), kAround));
  offset_ += fed;
}

std::size_t ChooseByPlaces(const TableChains& tables, const std::vector<Chain>& chains,
                           std::span<const std::uint8_t> places, const CharModel& model) {
  if (places.empty() || chains.size() < 2) return 0;
  const std::vector<Guess> ranked = RankChains(places, tables, chains, model);
  const auto first = std::find_if(ranked.begin(), ranked.end(), [&](const Guess& guess) {
    return std::find(guess.chains.begin(), guess.chains.end(), chains.front()) !=
           guess.chains.end();
  });
  const Guess& best = ranked.front();
  // A lead without a value counts as 0, so the first chain stays.
  if (&best == &*first || Lead(best, *first).value_or(0) < kAutoMinMarginBits) return 0;
  return static_cast<std::size_t>(std::find(chains.begin(), chains.end(), best.tables) -
                                  chains.begin());
}

}  // namespace sorvel
