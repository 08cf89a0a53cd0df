// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>

#include <cstdint>

#include "kernels/ExpandKernel.h"

namespace sorvel {
namespace {

#define SORVEL_VBMI2 \
  __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

// 64 input bytes of up to kMost targets each give kMost vectors, every byte's
// place for kMost targets side by side: byte m of vector j is target
// (64j + m) % kMost of input byte (64j + m) / kMost. Each vector is then
// compressed to the targets the bytes have.
template <int kMost>
struct Layout {
  // Byte m of vector j: the input byte, plus 64 where it is a second target
  // (an index into first and second targets side by side).
  alignas(64) std::uint8_t pick[kMost][64];
  std::uint64_t places[kMost][kMost];  // [j][t]: the bytes of vector j that hold a target t
  unsigned firstByte[kMost][kMost];    // [j][t]: the input byte of the first of them
};

template <int kMost>
constexpr Layout<kMost> MakeLayout() {
  Layout<kMost> layout{};
  for (int j = 0; j < kMost; ++j) {
    for (int t = 0; t < kMost; ++t) layout.firstByte[j][t] = 64;
    for (int m = 0; m < 64; ++m) {
      const int at = 64 * j + m;
      const int byte = at / kMost;
      const int t = at % kMost;
      layout.pick[j][m] = static_cast<std::uint8_t>((t == 1 ? 64 : 0) + byte);
      layout.places[j][t] |= std::uint64_t{1} << m;
      if (static_cast<unsigned>(byte) < layout.firstByte[j][t]) layout.firstByte[j][t] = byte;
    }
  }
  return layout;
}

template <int kMost>
constexpr Layout<kMost> kLayout = MakeLayout<kMost>();

struct Quarters {
  __m512i q[4];
};

SORVEL_VBMI2 inline Quarters Load(const std::uint8_t* table) {
  return {{_mm512_load_si512(table), _mm512_load_si512(table + 64), _mm512_load_si512(table + 128),
           _mm512_load_si512(table + 192)}};
}

SORVEL_VBMI2 inline __m512i Look(const Quarters& t, __m512i x, __mmask64 upper) {
  return _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.q[0], x, t.q[1]),
                                _mm512_permutex2var_epi8(t.q[2], x, t.q[3]));
}

struct Tables {
  Quarters target[3];
  __m512i absent[3];   // the value that stands for a missing target
  __mmask64 every[3];  // all ones where every byte has the target: no value stands for it
};

// The bytes of `valid` that have the targets `plane` holds, looked up in the
// table of target t.
SORVEL_VBMI2 inline std::uint64_t Having(const Tables& tables, int t, __m512i plane,
                                         std::uint64_t valid) {
  const __mmask64 has =
      _kor_mask64(_mm512_cmpneq_epi8_mask(plane, tables.absent[t]), tables.every[t]);
  return _cvtmask64_u64(has) & valid;
}

// Stores the targets that `has` names ([t]: the bytes with a target t), as
// laid out for kMost targets a byte; returns the end of what was written.
template <int kMost, bool kAll>
SORVEL_VBMI2 inline std::uint8_t* Emit(__m512i first, __m512i second, __m512i third,
                                       const std::uint64_t* has, std::uint8_t* p) {
  const Layout<kMost>& layout = kLayout<kMost>;
#pragma GCC unroll 3
  for (int j = 0; j < kMost; ++j) {
    const __m512i pick = _mm512_load_si512(layout.pick[j]);
    __m512i v = _mm512_permutex2var_epi8(first, pick, second);
    if constexpr (kMost == 3) {
      v = _mm512_mask_permutexvar_epi8(v, _cvtu64_mask64(layout.places[j][2]), pick, third);
    }
    std::uint64_t keep = kAll ? layout.places[j][0] : 0;
#pragma GCC unroll 3
    for (int t = kAll ? 1 : 0; t < kMost; ++t) {
      keep |= _pdep_u64(has[t] >> layout.firstByte[j][t], layout.places[j][t]);
    }
    _mm512_storeu_si512(p, _mm512_maskz_compress_epi8(_cvtu64_mask64(keep), v));
    p += _mm_popcnt_u64(keep);
  }
  return p;
}

// The targets of the bytes of x that `valid` names (all of them with kAll),
// stored at p; returns the end of what was written. Where none of the 64
// bytes has a third target, two vectors of output are enough.
template <int kMost, bool kAll>
SORVEL_VBMI2 inline std::uint8_t* Step(const Tables& tables, __m512i x, std::uint64_t valid,
                                       std::uint8_t* p) {
  const __mmask64 upper = _mm512_movepi8_mask(x);
  const __m512i first = Look(tables.target[0], x, upper);
  const __m512i second = Look(tables.target[1], x, upper);
  std::uint64_t has[3] = {valid, Having(tables, 1, second, valid), 0};
  if constexpr (kMost == 3) {
    const __m512i third = Look(tables.target[2], x, upper);
    has[2] = Having(tables, 2, third, valid);
    if (has[2] != 0) return Emit<3, kAll>(first, second, third, has, p);
  }
  return Emit<2, kAll>(first, second, first, has, p);
}

template <int kMost>
SORVEL_VBMI2 Expanded Run(const ShortExpansion& expansion, const std::uint8_t* in, std::size_t n,
                          std::uint8_t stopByte, std::uint8_t* out) {
  Tables tables{
      {Load(expansion.target[0]), Load(expansion.target[1]), Load(expansion.target[2])}, {}, {}};
  for (int t = 1; t < 3; ++t) {
    const int absent = expansion.absent[t];
    tables.absent[t] = _mm512_set1_epi8(static_cast<char>(absent < 0 ? 0 : absent));
    tables.every[t] = _cvtu64_mask64(absent < 0 ? ~std::uint64_t{0} : 0);
  }
  const __m512i stop = _mm512_set1_epi8(static_cast<char>(stopByte));
  std::uint8_t* p = out;
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m512i x = _mm512_loadu_si512(in + i);
    const std::uint64_t found = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(x, stop));
    if (found != 0) {
      p = Step<kMost, false>(tables, x, (found - 1) & ~found, p);
      return {i + _tzcnt_u64(found), static_cast<std::size_t>(p - out)};
    }
    p = Step<kMost, true>(tables, x, ~std::uint64_t{0}, p);
  }
  if (i < n) {
    const std::uint64_t valid = ~std::uint64_t{0} >> (64 - (n - i));
    const __m512i x = _mm512_maskz_loadu_epi8(_cvtu64_mask64(valid), in + i);
    const std::uint64_t found = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(x, stop)) & valid;
    p = Step<kMost, false>(tables, x, found ? (found - 1) & ~found : valid, p);
    if (found != 0) return {i + _tzcnt_u64(found), static_cast<std::size_t>(p - out)};
  }
  return {n, static_cast<std::size_t>(p - out)};
}

}  // namespace

Expanded ExpandShortAvx512Vbmi2(const ShortExpansion& expansion, const std::uint8_t* in,
                                std::size_t n, std::uint8_t stop, std::uint8_t* out) {
  if (expansion.most == 3) return Run<3>(expansion, in, n, stop, out);
  return Run<2>(expansion, in, n, stop, out);
}

}  // namespace sorvel
