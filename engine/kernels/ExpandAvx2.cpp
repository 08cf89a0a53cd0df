// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>

#include <cstring>

#include "kernels/ExpandKernel.h"

namespace sorvel {
namespace {

// 32 bytes at a time: a vector without markers is stored whole; in one with
// markers, each run between them is stored as a whole vector too, and the
// next store overwrites what lay past the run. (Measured against 64-byte
// masks and against a fixed, branch-free number of steps per chunk: this
// form was the fastest at every share of markers.)
//
// Where every expanding byte has as many targets, that number is a constant:
// the output position then waits on no table lookup.
template <bool kSameLength>
__attribute__((target("avx2,bmi"))) std::size_t Expand(const Expansion& expansion,
                                                       const std::uint8_t* mapped,
                                                       const std::uint8_t* in, std::size_t n,
                                                       std::uint8_t* out) {
  const __m256i marker = _mm256_set1_epi8(static_cast<char>(expansion.marker));
  // Locals, since the output's stores could alias the structure's fields.
  const std::uint32_t* const start = expansion.start;
  const std::uint8_t(*const slots)[Expansion::kSlot] = expansion.slots;
  const std::uint8_t* const targets = expansion.targets;
  const std::uint32_t sameLength = expansion.sameLength;
  std::uint8_t* p = out;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + i));
    auto marks = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, marker)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    if (marks == 0) {
      p += 32;
      continue;
    }
    std::size_t from = 0;  // bytes of this vector before `from` are written
    do {
      const std::size_t at = _tzcnt_u32(marks);
      p += at - from;
      const std::uint8_t byte = in[i + at];
      const std::uint32_t length = kSameLength ? sameLength : start[byte + 1] - start[byte];
      if (length <= Expansion::kSlot) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(slots[byte])));
      } else {
        std::memcpy(p, targets + start[byte], length);
      }
      p += length;
      from = at + 1;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + i + from)));
      marks = _blsr_u32(marks);
    } while (marks != 0);
    p += 32 - from;
  }
  return static_cast<std::size_t>(p - out) + ExpandScalar(expansion, mapped + i, in + i, n - i, p);
}

}  // namespace

std::size_t ExpandAvx2(const Expansion& expansion, const std::uint8_t* mapped,
                       const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
  if (expansion.sameLength != 0 && expansion.sameLength <= Expansion::kSlot) {
    return Expand<true>(expansion, mapped, in, n, out);
  }
  return Expand<false>(expansion, mapped, in, n, out);
}

}  // namespace sorvel
