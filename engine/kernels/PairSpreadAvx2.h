// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <immintrin.h>

#include <array>
#include <cstdint>

namespace sorvel {

// For the marks of 8 bytes (bit j: byte j has a second byte), the vpshufb
// control that spreads [8 first bytes | 8 second bytes] into the output:
// byte j, then second byte j where it has one; 8 + popcount(mask) bytes,
// zeros after.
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

inline constexpr PairControls kPairControls;

// Stores the 8 to 16 bytes at p and returns their end.
__attribute__((target("avx2,popcnt"), always_inline)) inline std::uint8_t* SpreadPairs(
    __m128i pair, unsigned mask, std::uint8_t* p) {
  const __m128i control =
      _mm_load_si128(reinterpret_cast<const __m128i*>(kPairControls.control[mask].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_shuffle_epi8(pair, control));
  return p + 8 + _mm_popcnt_u32(mask);
}

}  // namespace sorvel
