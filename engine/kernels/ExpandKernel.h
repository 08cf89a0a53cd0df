// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvel {

// What a table that expands bytes needs on its way out: the 1:1 kernels map
// each expanding byte to `marker`, which no other byte gives, and these
// kernels put the byte's targets in its place.
struct Expansion {
  static constexpr std::size_t kSlot = 16;
  const std::uint8_t* targets;         // every byte's targets, one byte after another
  const std::uint32_t* start;          // byte b's: targets[start[b], start[b + 1])
  const std::uint8_t (*slots)[kSlot];  // byte b's first kSlot targets, for one store
  std::uint8_t marker;
  std::uint32_t sameLength;  // the targets of each expanding byte where all have as many, else 0
};

// Room past the image that ExpandFn may write.
inline constexpr std::size_t kExpandSlack = 64;

// Copies mapped[0, n) to out, each marker replaced by the targets of the
// input byte at its place; returns the bytes written. `mapped` must be
// readable 64 bytes past n.
using ExpandFn = std::size_t (*)(const Expansion& expansion, const std::uint8_t* mapped,
                                 const std::uint8_t* in, std::size_t n, std::uint8_t* out);

std::size_t ExpandScalar(const Expansion& expansion, const std::uint8_t* mapped,
                         const std::uint8_t* in, std::size_t n, std::uint8_t* out);
std::size_t ExpandAvx2(const Expansion& expansion, const std::uint8_t* mapped,
                       const std::uint8_t* in, std::size_t n, std::uint8_t* out);

// Where every expanding byte has as many targets, 2 to Expansion::kSlot: the
// same as ExpandFn, at a cost that grows less with the share of markers;
// `dense` for more than about one marker in 36 bytes.
using ExpandSameFn = std::size_t (*)(const Expansion& expansion, const std::uint8_t* mapped,
                                     const std::uint8_t* in, std::size_t n, std::uint8_t* out,
                                     bool dense);

std::size_t ExpandSameScalar(const Expansion& expansion, const std::uint8_t* mapped,
                             const std::uint8_t* in, std::size_t n, std::uint8_t* out, bool dense);
#if defined(__x86_64__)
std::size_t ExpandSameAvx2(const Expansion& expansion, const std::uint8_t* mapped,
                           const std::uint8_t* in, std::size_t n, std::uint8_t* out, bool dense);
#endif

// Where every byte gives one to three bytes: each byte's targets side by side
// with their number, and as tables of each byte's first, second and third
// target. Where a byte has no second (third) target, the table holds
// absent[1] (absent[2]): a value that no byte has as its second (third)
// target, so that the value tells. Only where every byte has that target can
// no value be left: absent is then -1.
struct ShortExpansion {
  std::uint8_t packed[256][4];  // byte b's targets, then their number
  alignas(64) std::uint8_t target[3][256];
  std::int32_t absent[3];  // [0] unused
  std::uint32_t most;      // 2 or 3: the most targets of one byte
};

// Fills `expansion` from every byte's targets: byte b's are
// targets[start[b], start[b + 1]), one to three of them, some byte's two or more.
void FillShortExpansion(const std::uint8_t* targets, const std::uint32_t* start,
                        ShortExpansion& expansion);

struct Expanded {
  std::size_t read;     // input bytes before the stop byte, or all of them
  std::size_t written;  // bytes of their targets
};

// Writes the targets of in[0, n) up to its first byte `stop` to out, which
// holds 3 * n + kExpandSlack bytes. The cost does not depend on how many bytes
// expand.
using ExpandShortFn = Expanded (*)(const ShortExpansion& expansion, const std::uint8_t* in,
                                   std::size_t n, std::uint8_t stop, std::uint8_t* out);

Expanded ExpandShortScalar(const ShortExpansion& expansion, const std::uint8_t* in, std::size_t n,
                           std::uint8_t stop, std::uint8_t* out);
#if defined(__x86_64__)
Expanded ExpandShortAvx2(const ShortExpansion& expansion, const std::uint8_t* in, std::size_t n,
                         std::uint8_t stop, std::uint8_t* out);
Expanded ExpandShortAvx512Vbmi2(const ShortExpansion& expansion, const std::uint8_t* in,
                                std::size_t n, std::uint8_t stop, std::uint8_t* out);
#endif

}  // namespace sorvel
