// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>

#include <array>

#include "kernels/ExpandKernel.h"

namespace sorvel {
namespace {

// For the marks of 8 bytes (bit j: byte j expands), the vpshufb control that
// spreads [8 first bytes | 8 second bytes] into the output: byte j, then
// second byte j where it expands; 8 + popcount(mask) bytes, zeros after.
struct PairControls {
  alignas(16) std::array<std::array<std::uint8_t, 16>, 256> control{};
  constexpr PairControls() {
    for (int mask = 0; mask < 256; ++mask) {
      int k = 0;
      for (int j = 0; j < 8; ++j) {
        control[mask][k++] = static_cast<std::uint8_t>(j);
        if (mask >> j & 1) control[mask][k++] = static_cast<std::uint8_t>(8 + j);
      }
      while (k < 16) control[mask][k++] = 0x80;
    }
  }
};

constexpr PairControls kPairControls;

__attribute__((target("avx2,popcnt"), always_inline)) inline std::uint8_t* Spread(__m128i pair,
                                                                                  unsigned mask,
                                                                                  std::uint8_t* p) {
  const __m128i control =
      _mm_load_si128(reinterpret_cast<const __m128i*>(kPairControls.control[mask].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_shuffle_epi8(pair, control));
  return p + 8 + _mm_popcnt_u32(mask);
}

}  // namespace

// 32 bytes at a time, 8 per shuffle: no branch depends on the marks.
__attribute__((target("avx2,popcnt"))) std::size_t ExpandPairsAvx2(
    std::uint8_t marker, const std::uint8_t* mapped, const std::uint8_t* first,
    const std::uint8_t* second, std::size_t n, std::uint8_t* out) {
  const __m256i markers = _mm256_set1_epi8(static_cast<char>(marker));
  std::uint8_t* p = out;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + i));
    const __m256i marked = _mm256_cmpeq_epi8(m, markers);
    const __m256i head = _mm256_blendv_epi8(
        m, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + i)), marked);
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + i));
    const auto marks = static_cast<std::uint32_t>(_mm256_movemask_epi8(marked));
    // Per 128-bit lane: bytes 0-7 with their second bytes, then bytes 8-15.
    const __m256i low = _mm256_unpacklo_epi64(head, tail);
    const __m256i high = _mm256_unpackhi_epi64(head, tail);
    p = Spread(_mm256_castsi256_si128(low), marks & 0xff, p);
    p = Spread(_mm256_castsi256_si128(high), marks >> 8 & 0xff, p);
    p = Spread(_mm256_extracti128_si256(low, 1), marks >> 16 & 0xff, p);
    p = Spread(_mm256_extracti128_si256(high, 1), marks >> 24, p);
  }
  return static_cast<std::size_t>(p - out) +
         ExpandPairsScalar(marker, mapped + i, first + i, second + i, n - i, p);
}

}  // namespace sorvel
