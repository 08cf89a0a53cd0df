// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>

#include "kernels/ExpandKernel.h"
#include "kernels/PairSpreadAvx2.h"

namespace sorvel {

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
    // A marked place takes its byte from `first`; the others keep their mapped byte.
    const __m256i head = _mm256_blendv_epi8(
        m, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + i)), marked);
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + i));
    const auto marks = static_cast<std::uint32_t>(_mm256_movemask_epi8(marked));
    // Per 128-bit lane: bytes 0-7 with their second bytes, then bytes 8-15.
    const __m256i low = _mm256_unpacklo_epi64(head, tail);
    const __m256i high = _mm256_unpackhi_epi64(head, tail);
    // The unpacks work within lanes, so `low` holds input bytes 0-7 and 16-23 and `high` holds
    // 8-15 and 24-31. Taking them in turn keeps the output in input order. Each call gets the 8
    // mark bits of its own bytes and starts where the one before ended.
    p = SpreadPairs(_mm256_castsi256_si128(low), marks & 0xff, p);
    p = SpreadPairs(_mm256_castsi256_si128(high), marks >> 8 & 0xff, p);
    p = SpreadPairs(_mm256_extracti128_si256(low, 1), marks >> 16 & 0xff, p);
    p = SpreadPairs(_mm256_extracti128_si256(high, 1), marks >> 24, p);
  }
  // Fewer than 32 bytes are left: with n = 70, two rounds end at i = 64 and the scalar form writes
  // the last 6 from p on.
  return static_cast<std::size_t>(p - out) +
         ExpandPairsScalar(marker, mapped + i, first + i, second + i, n - i, p);
}

}  // namespace sorvel
