// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>

#include <algorithm>

#include "kernels/MapKernel.h"

namespace sorvel {
namespace {

#define SORVEL_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi")))

struct Table {
  __m512i t0, t1, t2, t3;
};

// vpermi2b picks from 128 table bytes by the low seven bits: once over the
// lower half of the table, once over the upper, and bit 7 chooses.
SORVEL_VBMI inline __m512i Look(const Table& t, __m512i x) {
  const __m512i lower = _mm512_permutex2var_epi8(t.t0, x, t.t1);
  const __m512i upper = _mm512_permutex2var_epi8(t.t2, x, t.t3);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), lower, upper);
}

// With kStop, the search for the stop byte rides in the same loop: its
// compares run beside the lookups, so the input is read once.
template <bool kStop>
SORVEL_VBMI std::size_t Run(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t n, std::uint8_t stopByte) {
  const std::uint8_t* const lut = plan.lut.data();
  const Table t{_mm512_loadu_si512(lut), _mm512_loadu_si512(lut + 64),
                _mm512_loadu_si512(lut + 128), _mm512_loadu_si512(lut + 192)};
  const __m512i stop = _mm512_set1_epi8(static_cast<char>(stopByte));
  std::size_t i = 0;
  for (; i + 128 <= n; i += 128) {
    const __m512i x0 = _mm512_loadu_si512(in + i);
    const __m512i x1 = _mm512_loadu_si512(in + i + 64);
    if constexpr (kStop) {
      const __mmask64 s0 = _mm512_cmpeq_epi8_mask(x0, stop);
      const __mmask64 s1 = _mm512_cmpeq_epi8_mask(x1, stop);
      if (!_kortestz_mask64_u8(s0, s1)) break;  // the loop below finds it
    }
    _mm512_storeu_si512(out + i, Look(t, x0));
    _mm512_storeu_si512(out + i + 64, Look(t, x1));
  }
  for (; i < n; i += 64) {
    const std::size_t length = std::min<std::size_t>(64, n - i);
    const __mmask64 valid = _cvtu64_mask64(~0ULL >> (64 - length));
    const __m512i x = _mm512_maskz_loadu_epi8(valid, in + i);
    if constexpr (kStop) {
      const std::uint64_t found = _cvtmask64_u64(_mm512_mask_cmpeq_epi8_mask(valid, x, stop));
      if (found != 0) {
        const __mmask64 before = _cvtu64_mask64((found - 1) & ~found);
        _mm512_mask_storeu_epi8(out + i, before, Look(t, x));
        return i + _tzcnt_u64(found);
      }
    }
    _mm512_mask_storeu_epi8(out + i, valid, Look(t, x));
  }
  return n;
}

}  // namespace

void MapAvx512Vbmi(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
  Run<false>(plan, in, out, n, 0);
}

std::size_t MapUntilAvx512Vbmi(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                               std::size_t n, std::uint8_t stop) {
  return Run<true>(plan, in, out, n, stop);
}

}  // namespace sorvel
