#include <immintrin.h>

#include <cstring>

#include "ExpandKernel.h"

namespace sorvel {

// 64 bytes at a time: two vectors without markers are stored whole; where
// there are markers, each run between them is stored as a whole vector too,
// and the next store overwrites what lay past the run. (Taking 64 bytes per
// mask halves the loop exits the branch predictor misses in running text.)
__attribute__((target("avx2,bmi"))) std::size_t ExpandAvx2(const Expansion& expansion,
                                                           const std::uint8_t* mapped,
                                                           const std::uint8_t* in, std::size_t n,
                                                           std::uint8_t* out) {
  const __m256i marker = _mm256_set1_epi8(static_cast<char>(expansion.marker));
  std::uint8_t* p = out;
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + i));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + i + 32));
    std::uint64_t marks =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v0, marker))) |
        std::uint64_t{
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v1, marker)))}
            << 32;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32), v1);
    if (marks == 0) {
      p += 64;
      continue;
    }
    std::size_t from = 0;  // bytes of this vector before `from` are written
    do {
      const std::size_t at = _tzcnt_u64(marks);
      p += at - from;
      const std::uint8_t byte = in[i + at];
      const std::uint32_t length = expansion.start[byte + 1] - expansion.start[byte];
      if (length <= Expansion::kSlot) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(expansion.slots[byte])));
      } else {
        std::memcpy(p, expansion.targets + expansion.start[byte], length);
      }
      p += length;
      from = at + 1;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + i + from)));
      _mm256_storeu_si256(
          reinterpret_cast<__m256i*>(p + 32),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mapped + i + from + 32)));
      marks = _blsr_u64(marks);
    } while (marks != 0);
    p += 64 - from;
  }
  return static_cast<std::size_t>(p - out) + ExpandScalar(expansion, mapped + i, in + i, n - i, p);
}

}  // namespace sorvel
