/*
 * Turns a substitution table into per-byte lookups and maps blocks of bytes with them. The
 * constructor lays the targets of all 256 byte values end to end in targets_, with start_ marking
 * each value's range, and derives lut_, where expanding bytes become a marker. Map runs the kernel
 * over lut_ and patches the marked places, or leaves the rest to MapExpanding where they are
 * dense. StreamRecoder cuts the stream at its first end byte and ignores what follows, in later
 * blocks too.
 */
#include "ByteMap.h"

#include <algorithm>
#include <cstring>

#include "TableTextReader.h"
#include "kernels/MapKernel.h"

namespace sorvel {

ByteMap::ByteMap(const SubstitutionTable& table) {
  const std::int32_t entries = table.StoredEntries();
  std::array<std::uint32_t, 256> count{};
  for (std::int32_t i = 1; i <= entries; ++i) ++count[table.SourceChars[i]];
  for (int b = 0; b < 256; ++b) {
    // A byte without entries still takes one place, for itself. If byte 0 has none and byte 1 has
    // three, start_ begins 0, 1, 4.
    start_[b + 1] = start_[b] + std::max<std::uint32_t>(count[b], 1);
    maxExpansion_ = std::max<std::size_t>(maxExpansion_, count[b]);
  }

  targets_.resize(start_[256]);
  std::array<std::uint32_t, 256> next{};
  std::copy_n(start_.begin(), 256, next.begin());
  for (std::int32_t i = 1; i <= entries; ++i) {
    targets_[next[table.SourceChars[i]]++] = table.TargetChars[i];
  }
  std::array<bool, 256> produced{};
  for (int b = 0; b < 256; ++b) {
    if (count[b] == 0) targets_[start_[b]] = static_cast<std::uint8_t>(b);
    lut_[b] = targets_[start_[b]];
    // Expanding bytes do not count here, because the marker replaces their lut_ value below.
    if (count[b] <= 1) produced[lut_[b]] = true;
  }
  if (IsOneToOne()) return;
  if (maxExpansion_ <= kSlot) {
    for (int b = 0; b < 256; ++b) {
      const auto targets = TargetsOf(static_cast<std::uint8_t>(b));
      std::copy(targets.begin(), targets.end(), slots_[b].begin());
    }
  }
  // At least one byte expands here, so the others produce at most 255 values and one is left over;
  // the lowest becomes the marker.
  for (int v = 0; v < 256 && !marker_; ++v) {
    if (!produced[v]) marker_ = static_cast<std::uint8_t>(v);
  }
  if (!marker_) return;
  for (int b = 0; b < 256; ++b) {
    if (count[b] > 1) lut_[b] = *marker_;
  }
}

void ByteMap::Map(std::span<const std::uint8_t> input, std::string& out,
                  std::vector<std::uint8_t>& scratch) const {
  const MapKernelFn kernel = BestMapKernel().map;
  if (IsOneToOne()) {
    const std::size_t at = out.size();
    out.resize(at + input.size());
    kernel(lut_.data(), input.data(), reinterpret_cast<std::uint8_t*>(out.data() + at),
           input.size());
    return;
  }
  if (!marker_) return MapExpanding(input, out);

  scratch.resize(input.size());
  kernel(lut_.data(), input.data(), scratch.data(), input.size());
  const auto* mapped = scratch.data();
  const std::size_t n = input.size();
  std::size_t patched = 0;
  // Output for everything before i is already appended, so the switch can resume at i without
  // repeating or losing bytes. With 65 places patched, it happens while i is below 2080.
  for (std::size_t i = 0; i < n;) {
    // Many expanding bytes: patching run by run costs more than byte by byte.
    if (patched > 64 && patched * 32 > i) return MapExpanding(input.subspan(i), out);
    const void* hit = std::memchr(mapped + i, *marker_, n - i);
    const std::size_t at =
        hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - mapped) : n;
    out.append(reinterpret_cast<const char*>(mapped + i), at - i);
    if (at == n) break;
    // The original input is needed here: several bytes may share the marker, so the mapped copy no
    // longer tells which one stood at this place.
    const auto targets = TargetsOf(input[at]);
    out.append(reinterpret_cast<const char*>(targets.data()), targets.size());
    i = at + 1;
    ++patched;
  }
}

// One byte at a time, into an output sized first.
void ByteMap::MapExpanding(std::span<const std::uint8_t> input, std::string& out) const {
  std::size_t total = 0;
  for (std::uint8_t byte : input) total += start_[byte + 1] - start_[byte];
  const std::size_t at = out.size();
  if (maxExpansion_ <= kSlot) {
    out.resize(at + total + kSlot);  // room for the last slot's full store
    auto* p = reinterpret_cast<std::uint8_t*>(out.data() + at);
    for (std::uint8_t byte : input) {
      // Stores a whole slot but advances by the true length, so the next store overwrites the
      // surplus. A byte with two targets moves p by 2.
      std::memcpy(p, slots_[byte].data(), kSlot);
      p += start_[byte + 1] - start_[byte];
    }
    out.resize(at + total);
    return;
  }
  out.resize(at + total);
  auto* p = reinterpret_cast<std::uint8_t*>(out.data() + at);
  for (std::uint8_t byte : input) {
    const std::uint32_t begin = start_[byte];
    const std::uint32_t length = start_[byte + 1] - begin;
    const std::uint8_t* from = targets_.data() + begin;
    if (length <= 16) {
      for (std::uint32_t j = 0; j < length; ++j) *p++ = from[j];
    } else {
      p = static_cast<std::uint8_t*>(std::memcpy(p, from, length)) + length;
    }
  }
}

// Needs a 1:1 table: with any other, lut_ would write the marker where a byte expands.
void ByteMap::MapOneToOne(const std::uint8_t* in, std::uint8_t* out, std::size_t n) const {
  BestMapKernel().map(lut_.data(), in, out, n);
}

std::span<const std::uint8_t> StreamRecoder::FeedInPlace(std::span<std::uint8_t> block) {
  // Search and map piece by piece, each piece while it is still in the cache.
  constexpr std::size_t kPiece = 16 << 10;
  std::size_t done = 0;
  while (!ended_ && done < block.size()) {
    const std::span<std::uint8_t> piece =
        block.subspan(done, std::min(kPiece, block.size() - done));
    // The search must precede the mapping, which overwrites the piece and may turn an end byte
    // into another value or another byte into an end byte.
    const auto* stop =
        static_cast<const std::uint8_t*>(std::memchr(piece.data(), kEndOfContent, piece.size()));
    const std::size_t length = stop ? static_cast<std::size_t>(stop - piece.data()) : piece.size();
    map_.MapOneToOne(piece.data(), piece.data(), length);
    done += length;
    ended_ = stop != nullptr;
  }
  return block.first(done);
}

void StreamRecoder::Feed(std::span<const std::uint8_t> block, std::string& out) {
  if (ended_) return;
  const auto* stop =
      static_cast<const std::uint8_t*>(std::memchr(block.data(), kEndOfContent, block.size()));
  if (stop) {
    block = block.first(static_cast<std::size_t>(stop - block.data()));
    ended_ = true;
  }
  map_.Map(block, out, scratch_);
}

}  // namespace sorvel
