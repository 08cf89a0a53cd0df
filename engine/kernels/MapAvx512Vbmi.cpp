#include <immintrin.h>

#include "kernels/MapKernel.h"

namespace sorvel {

// vpermi2b picks from 128 table bytes by the low seven bits: once over the
// lower half of the table, once over the upper, and bit 7 chooses.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void MapAvx512Vbmi(const MapPlan& plan,
                                                                          const std::uint8_t* in,
                                                                          std::uint8_t* out,
                                                                          std::size_t n) {
  const std::uint8_t* const lut = plan.lut.data();
  const __m512i t0 = _mm512_loadu_si512(lut);
  const __m512i t1 = _mm512_loadu_si512(lut + 64);
  const __m512i t2 = _mm512_loadu_si512(lut + 128);
  const __m512i t3 = _mm512_loadu_si512(lut + 192);
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m512i x = _mm512_loadu_si512(in + i);
    const __m512i lower = _mm512_permutex2var_epi8(t0, x, t1);
    const __m512i upper = _mm512_permutex2var_epi8(t2, x, t3);
    _mm512_storeu_si512(out + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), lower, upper));
  }
  if (i < n) {
    const __mmask64 tail = _cvtu64_mask64((~0ULL) >> (64 - (n - i)));
    const __m512i x = _mm512_maskz_loadu_epi8(tail, in + i);
    const __m512i lower = _mm512_permutex2var_epi8(t0, x, t1);
    const __m512i upper = _mm512_permutex2var_epi8(t2, x, t3);
    _mm512_mask_storeu_epi8(out + i, tail,
                            _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), lower, upper));
  }
}

}  // namespace sorvel
