// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>

#include "kernels/ExpandKernel.h"

namespace sorvel {
namespace {

// Puts the marker at `at` (32: none) of the vector at `mapped` into the
// vector's image at `p`: its slot, then the vector's bytes after it, `length`
// bytes on.
__attribute__((target("avx2"), always_inline)) inline void Put(const std::uint8_t* slot,
                                                               const std::uint8_t* mapped,
                                                               std::uint32_t at, std::size_t length,
                                                               std::uint8_t* p) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + at),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + at + length),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + at + 1)));
}

// 32 bytes at a time, the first kMarks markers of each vector put without a
// branch and any more in a loop: the vector is stored whole, then for each
// marker its slot and the rest of the vector behind the slot's targets. Where
// a vector has fewer markers, tzcnt gives 32 and those stores land past its
// image, where the next vectors' stores overwrite them; with slots of 16 they
// stay within the slack. A branch on each vector's markers, as the markers'
// path takes, costs more than these stores from about one marker in 100 bytes
// of Russian prose; two markers without a branch pay from one in 36.
template <int kMarks>
__attribute__((target("avx2,bmi,popcnt"))) std::size_t Expand(const Expansion& expansion,
                                                              const std::uint8_t* mapped,
                                                              const std::uint8_t* in, std::size_t n,
                                                              std::uint8_t* out) {
  const __m256i marker = _mm256_set1_epi8(static_cast<char>(expansion.marker));
  // Locals, since the output's stores could alias the structure's fields.
  const std::uint8_t(*const slots)[Expansion::kSlot] = expansion.slots;
  const std::size_t length = expansion.sameLength;
  const std::size_t grow = length - 1;  // the bytes each marker adds
  std::uint8_t* p = out;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + i));
    const auto marks =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, marker)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    std::uint32_t rest = marks;
    std::size_t shift = 0;
#pragma GCC unroll 2
    for (int k = 0; k < kMarks; ++k) {
      const std::uint32_t at = _tzcnt_u32(rest);
      Put(slots[in[i + (at & 31)]], mapped + i, at, length, p + shift);
      rest = _blsr_u32(rest);
      shift += grow;
    }
    while (rest != 0) {
      const std::uint32_t at = _tzcnt_u32(rest);
      Put(slots[in[i + at]], mapped + i, at, length, p + shift);
      rest = _blsr_u32(rest);
      shift += grow;
    }
    p += 32 + _mm_popcnt_u32(marks) * grow;
  }
  return static_cast<std::size_t>(p - out) + ExpandScalar(expansion, mapped + i, in + i, n - i, p);
}

}  // namespace

std::size_t ExpandSameAvx2(const Expansion& expansion, const std::uint8_t* mapped,
                           const std::uint8_t* in, std::size_t n, std::uint8_t* out, bool dense) {
  return dense ? Expand<2>(expansion, mapped, in, n, out)
               : Expand<1>(expansion, mapped, in, n, out);
}

}  // namespace sorvel
