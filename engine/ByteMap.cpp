#include "ByteMap.h"

#include <algorithm>
#include <cstring>

#include "TableTextReader.h"

namespace sorvel {

ByteMap::ByteMap(const SubstitutionTable& table) {
  const std::int32_t entries = table.StoredEntries();
  std::array<std::uint32_t, 256> count{};
  for (std::int32_t i = 1; i <= entries; ++i) ++count[table.SourceChars[i]];
  for (int b = 0; b < 256; ++b) {
    start_[b + 1] = start_[b] + std::max<std::uint32_t>(count[b], 1);
    maxExpansion_ = std::max<std::size_t>(maxExpansion_, count[b]);
  }

  targets_.resize(start_[256]);
  std::array<std::uint32_t, 256> next{};
  std::copy_n(start_.begin(), 256, next.begin());
  for (std::int32_t i = 1; i <= entries; ++i) {
    targets_[next[table.SourceChars[i]]++] = table.TargetChars[i];
  }
  for (int b = 0; b < 256; ++b) {
    if (count[b] == 0) targets_[start_[b]] = static_cast<std::uint8_t>(b);
    first_[b] = targets_[start_[b]];
  }
}

void ByteMap::Map(std::span<const std::uint8_t> input, std::string& out) const {
  if (IsOneToOne()) {
    const std::size_t at = out.size();
    out.resize(at + input.size());
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + at);
    for (std::size_t i = 0; i < input.size(); ++i) dst[i] = first_[input[i]];
    return;
  }
  for (std::uint8_t byte : input) {
    const auto targets = TargetsOf(byte);
    out.append(reinterpret_cast<const char*>(targets.data()), targets.size());
  }
}

void StreamRecoder::Feed(std::span<const std::uint8_t> block, std::string& out) {
  if (ended_) return;
  const auto* stop =
      static_cast<const std::uint8_t*>(std::memchr(block.data(), kEndOfContent, block.size()));
  if (stop) {
    block = block.first(static_cast<std::size_t>(stop - block.data()));
    ended_ = true;
  }
  map_.Map(block, out);
}

}  // namespace sorvel
