// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>

#include <array>

#include "kernels/ExpandKernel.h"
#include "kernels/PairSpreadAvx2.h"

namespace sorvel {
namespace {

#define SORVEL_AVX2 __attribute__((target("avx2,bmi,popcnt"), always_inline)) inline

// Each 256-byte table as 16 rows of 16, XOR-ed with the row before in its
// half. With index x, bytes 128-255 negative, x - 16k under signed
// saturation keeps bit 7 clear exactly while k is at most x's row, so the
// XOR of the lookups telescopes to x's own row; x ^ 0x80 does the same for
// the upper half, and each half's lookups give 0 for the other half's bytes.
// The rows are taken from each table XOR a base that is put back at the end
// (the byte itself for the first targets, the missing value for the others),
// so a half where every byte keeps itself drops out: ASCII, most often.
// (A gather of the packed words measured five times slower here.)
enum class Halves { kLower, kUpper, kBoth };

// Keeps a value in a register where it stands: left alone, the compiler
// reorders the chains of XORs into trees whose partial results spill to the
// stack.
SORVEL_AVX2 void Pin(__m256i& v) { asm("" : "+x"(v)); }

template <int kMost>
struct Rows {
  __m256i row[kMost][2][8];
  __m256i base[kMost];  // the first: 0, the byte itself is XOR-ed in
};

template <int kMost>
SORVEL_AVX2 void MakeRows(const ShortExpansion& expansion, Rows<kMost>& rows, bool* used) {
  used[0] = used[1] = false;
  for (int t = 0; t < kMost; ++t) {
    const int value = t == 0 || expansion.absent[t] < 0 ? 0 : expansion.absent[t];
    rows.base[t] = _mm256_set1_epi8(static_cast<char>(value));
    const __m128i base = _mm256_castsi256_si128(rows.base[t]);
    for (int h = 0; h < 2; ++h) {
      __m128i before = _mm_setzero_si128();
      for (int k = 0; k < 8; ++k) {
        const int at = 128 * h + 16 * k;
        __m128i row = _mm_xor_si128(
            base, _mm_load_si128(reinterpret_cast<const __m128i*>(expansion.target[t] + at)));
        if (t == 0) {
          row = _mm_xor_si128(row,
                              _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
          row = _mm_xor_si128(row, _mm_set1_epi8(static_cast<char>(at)));
        }
        const __m128i delta = _mm_xor_si128(row, before);
        used[h] = used[h] || !_mm_testz_si128(delta, delta);
        rows.row[t][h][k] = _mm256_broadcastsi128_si256(delta);
        before = row;
      }
    }
  }
}

// Targets kFirst to kEnd - 1 of N vectors of input bytes: target t of byte m
// of vector v at byte m of target[v][t]. N at once, so each row is loaded once
// for them all.
template <int kMost, Halves kHalves, int N, int kFirst, int kEnd>
SORVEL_AVX2 void LookUp(const Rows<kMost>& rows, const __m256i* x, __m256i (*target)[kMost]) {
  constexpr bool kLow = kHalves != Halves::kUpper;
  constexpr bool kHigh = kHalves != Halves::kLower;
  const __m256i step = _mm256_set1_epi8(16);
  __m256i lower[N], upper[N];
  for (int v = 0; v < N; ++v) {
    lower[v] = x[v];
    upper[v] = _mm256_xor_si256(x[v], _mm256_set1_epi8(-128));
    for (int t = kFirst; t < kEnd; ++t) target[v][t] = t == 0 ? x[v] : rows.base[t];
  }
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) {
#pragma GCC unroll 3
    for (int t = kFirst; t < kEnd; ++t) {
      if constexpr (kLow) {
        const __m256i row = rows.row[t][0][k];
#pragma GCC unroll 2
        for (int v = 0; v < N; ++v) {
          target[v][t] = _mm256_xor_si256(target[v][t], _mm256_shuffle_epi8(row, lower[v]));
          Pin(target[v][t]);
        }
      }
      if constexpr (kHigh) {
        const __m256i row = rows.row[t][1][k];
#pragma GCC unroll 2
        for (int v = 0; v < N; ++v) {
          target[v][t] = _mm256_xor_si256(target[v][t], _mm256_shuffle_epi8(row, upper[v]));
          Pin(target[v][t]);
        }
      }
    }
#pragma GCC unroll 2
    for (int v = 0; v < N; ++v) {
      if constexpr (kLow) lower[v] = _mm256_subs_epi8(lower[v], step);
      if constexpr (kHigh) upper[v] = _mm256_subs_epi8(upper[v], step);
    }
  }
}

// The bytes with a third target as a bitmap: bit h of byte l of `low` for
// byte 16h + l, of `high` for byte 128 + 16h + l. A run without any of them
// skips the third targets' lookups, the most of Russian prose.
struct ThirdSet {
  __m256i low, high, bit;
};

SORVEL_AVX2 ThirdSet MakeThirdSet(const ShortExpansion& expansion) {
  alignas(16) std::uint8_t bits[2][16] = {};
  for (int b = 0; b < 256; ++b) {
    if (expansion.target[2][b] != expansion.absent[2]) bits[b >> 7][b & 15] |= 1 << (b >> 4 & 7);
  }
  return {_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bits[0]))),
          _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bits[1]))),
          _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8,
                           16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128)};
}

// Nonzero in the bytes of x that have a third target.
SORVEL_AVX2 __m256i InThirdSet(const ThirdSet& set, __m256i x) {
  const __m256i column = _mm256_and_si256(x, _mm256_set1_epi8(static_cast<char>(0x8f)));
  const __m256i row = _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(0x0f));
  const __m256i bits = _mm256_or_si256(
      _mm256_shuffle_epi8(set.low, column),
      _mm256_shuffle_epi8(set.high, _mm256_xor_si256(column, _mm256_set1_epi8(-128))));
  return _mm256_and_si256(bits, _mm256_shuffle_epi8(set.bit, row));
}

// Where the bytes lack target t: the vector `plane` holds target t of each.
SORVEL_AVX2 __m256i Missing(__m256i plane, __m256i absent, __m256i every) {
  return _mm256_andnot_si256(every, _mm256_cmpeq_epi8(plane, absent));
}

// For 4 bytes with [4 first | 4 second | 4 third targets], index bit j
// telling that byte j has no second target and bit 4 + j no third: the
// vpshufb control that keeps each byte's targets in turn, and their number.
struct TripleControls {
  alignas(16) std::array<std::array<std::uint8_t, 16>, 256> control{};
  std::array<std::uint8_t, 256> length{};
  constexpr TripleControls() {
    for (int index = 0; index < 256; ++index) {
      int k = 0;
      for (int j = 0; j < 4; ++j) {
        control[index][k++] = static_cast<std::uint8_t>(j);
        if (!(index >> j & 1)) control[index][k++] = static_cast<std::uint8_t>(4 + j);
        if (!(index >> (4 + j) & 1)) control[index][k++] = static_cast<std::uint8_t>(8 + j);
      }
      length[index] = static_cast<std::uint8_t>(k);
      while (k < 16) control[index][k++] = 0x80;
    }
  }
};

constexpr TripleControls kTripleControls;

SORVEL_AVX2 std::uint8_t* Press(__m128i group, unsigned index, std::uint8_t* p) {
  const __m128i control =
      _mm_load_si128(reinterpret_cast<const __m128i*>(kTripleControls.control[index].data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_shuffle_epi8(group, control));
  return p + kTripleControls.length[index];
}

// The first and second targets of 32 input bytes, `second` marking those
// without a second one; returns the end of what was stored at p.
SORVEL_AVX2 std::uint8_t* StorePairs(const __m256i* target, __m256i second, std::uint8_t* p) {
  const auto has = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(second));
  // Per lane: bytes 0-7 with their second targets, then bytes 8-15.
  const __m256i low = _mm256_unpacklo_epi64(target[0], target[1]);
  const __m256i high = _mm256_unpackhi_epi64(target[0], target[1]);
  p = SpreadPairs(_mm256_castsi256_si128(low), has & 0xff, p);
  p = SpreadPairs(_mm256_castsi256_si128(high), has >> 8 & 0xff, p);
  p = SpreadPairs(_mm256_extracti128_si256(low, 1), has >> 16 & 0xff, p);
  return SpreadPairs(_mm256_extracti128_si256(high, 1), has >> 24, p);
}

// The same with third targets, `third` marking those without one.
SORVEL_AVX2 std::uint8_t* StoreTriples(const __m256i* target, __m256i second, __m256i third,
                                       std::uint8_t* p) {
  // Group j of 4 bytes in a lane: its index is a byte of `low` (groups 0
  // and 1) or of `high` (2 and 3), the marks of both targets side by side;
  // bytes 0-1 for the lower lane, 2-3 for the upper.
  const auto low =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_unpacklo_epi32(second, third)));
  const auto high =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_unpackhi_epi32(second, third)));
  const unsigned index[2][4] = {{low & 0xff, low >> 8 & 0xff, high & 0xff, high >> 8 & 0xff},
                                {low >> 16 & 0xff, low >> 24, high >> 16 & 0xff, high >> 24}};
  const __m256i a = _mm256_unpacklo_epi32(target[0], target[1]);
  const __m256i b = _mm256_unpackhi_epi32(target[0], target[1]);
  const __m256i group[4] = {
      _mm256_unpacklo_epi64(a, target[2]),
      _mm256_unpackhi_epi64(a, _mm256_bslli_epi128(target[2], 4)),
      _mm256_unpacklo_epi64(b, _mm256_bsrli_epi128(target[2], 8)),
      _mm256_unpackhi_epi64(b, _mm256_bsrli_epi128(target[2], 4)),
  };
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) p = Press(_mm256_castsi256_si128(group[j]), index[0][j], p);
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) p = Press(_mm256_extracti128_si256(group[j], 1), index[1][j], p);
  return p;
}

// The targets of 32 input bytes, stored from p; returns their end. Where none
// of them has a third target, the pairs' way is enough.
template <int kMost>
SORVEL_AVX2 std::uint8_t* Store(const __m256i* target, const __m256i* absent, const __m256i* every,
                                std::uint8_t* p) {
  const __m256i second = Missing(target[1], absent[1], every[1]);
  if constexpr (kMost == 3) {
    const __m256i third = Missing(target[2], absent[2], every[2]);
    if (_mm256_movemask_epi8(third) != -1) return StoreTriples(target, second, third, p);
  }
  return StorePairs(target, second, p);
}

// 64 bytes at a time; from a block with the stop byte on, and for the tail,
// the scalar loop.
template <int kMost, Halves kHalves>
__attribute__((target("avx2,bmi,popcnt"))) Expanded Run(const ShortExpansion& expansion,
                                                        const Rows<kMost>& rows,
                                                        const std::uint8_t* in, std::size_t n,
                                                        std::uint8_t stopByte, std::uint8_t* out) {
  __m256i absent[3], every[3];
  for (int t = 1; t < 3; ++t) {
    const int value = expansion.absent[t];
    absent[t] = _mm256_set1_epi8(static_cast<char>(value < 0 ? 0 : value));
    every[t] = _mm256_set1_epi8(static_cast<char>(value < 0 ? -1 : 0));
  }
  const __m256i stop = _mm256_set1_epi8(static_cast<char>(stopByte));
  const ThirdSet set = MakeThirdSet(expansion);
  std::uint8_t* p = out;
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m256i x[2] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32))};
    const __m256i stops =
        _mm256_or_si256(_mm256_cmpeq_epi8(x[0], stop), _mm256_cmpeq_epi8(x[1], stop));
    if (!_mm256_testz_si256(stops, stops)) break;
    __m256i target[2][kMost];
    if constexpr (kMost == 3) {
      const __m256i third = _mm256_or_si256(InThirdSet(set, x[0]), InThirdSet(set, x[1]));
      if (_mm256_testz_si256(third, third)) {
        LookUp<kMost, kHalves, 2, 0, 2>(rows, x, target);
        p = StorePairs(target[0], Missing(target[0][1], absent[1], every[1]), p);
        p = StorePairs(target[1], Missing(target[1][1], absent[1], every[1]), p);
        continue;
      }
    }
    LookUp<kMost, kHalves, 2, 0, kMost>(rows, x, target);
    p = Store<kMost>(target[0], absent, every, p);
    p = Store<kMost>(target[1], absent, every, p);
  }
  const Expanded rest = ExpandShortScalar(expansion, in + i, n - i, stopByte, p);
  return {i + rest.read, static_cast<std::size_t>(p - out) + rest.written};
}

template <int kMost>
__attribute__((target("avx2,bmi,popcnt"))) Expanded Choose(const ShortExpansion& expansion,
                                                           const std::uint8_t* in, std::size_t n,
                                                           std::uint8_t stop, std::uint8_t* out) {
  Rows<kMost> rows;
  bool used[2];
  MakeRows<kMost>(expansion, rows, used);
  if (!used[0]) return Run<kMost, Halves::kUpper>(expansion, rows, in, n, stop, out);
  if (!used[1]) return Run<kMost, Halves::kLower>(expansion, rows, in, n, stop, out);
  return Run<kMost, Halves::kBoth>(expansion, rows, in, n, stop, out);
}

}  // namespace

Expanded ExpandShortAvx2(const ShortExpansion& expansion, const std::uint8_t* in, std::size_t n,
                         std::uint8_t stop, std::uint8_t* out) {
  if (expansion.most == 3) return Choose<3>(expansion, in, n, stop, out);
  return Choose<2>(expansion, in, n, stop, out);
}

}  // namespace sorvel
