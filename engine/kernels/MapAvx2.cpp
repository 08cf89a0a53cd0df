#include <immintrin.h>

#include "MapKernel.h"

namespace sorvel {
namespace {

// x - 16k with signed saturation keeps bit 7 clear exactly for the bytes of
// the table's half whose high nibble is k or more, and keeps the low nibble;
// vpshufb gives 0 where bit 7 is set. XOR-ing the lookups of tables that hold
// each row XOR the row before it telescopes to the row of the byte's nibble.
struct HalfTables {
  __m256i rows[8];
};

__attribute__((target("avx2"))) HalfTables Differences(const std::uint8_t* half) {
  HalfTables t;
  __m128i previous = _mm_setzero_si128();
  for (int k = 0; k < 8; ++k) {
    const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(half + 16 * k));
    t.rows[k] = _mm256_broadcastsi128_si256(_mm_xor_si128(row, previous));
    previous = row;
  }
  return t;
}

__attribute__((target("avx2"), always_inline)) inline __m256i Lookup(const HalfTables& lower,
                                                                     const HalfTables& upper,
                                                                     __m256i x) {
  const __m256i step = _mm256_set1_epi8(16);
  __m256i low = x;
  __m256i high = _mm256_xor_si256(x, _mm256_set1_epi8(static_cast<char>(0x80)));
  __m256i result = _mm256_xor_si256(_mm256_shuffle_epi8(lower.rows[0], low),
                                    _mm256_shuffle_epi8(upper.rows[0], high));
  for (int k = 1; k < 8; ++k) {
    low = _mm256_subs_epi8(low, step);
    high = _mm256_subs_epi8(high, step);
    result = _mm256_xor_si256(result, _mm256_xor_si256(_mm256_shuffle_epi8(lower.rows[k], low),
                                                       _mm256_shuffle_epi8(upper.rows[k], high)));
  }
  return result;
}

}  // namespace

__attribute__((target("avx2"))) void MapAvx2(const std::uint8_t* lut, const std::uint8_t* in,
                                             std::uint8_t* out, std::size_t n) {
  const HalfTables lower = Differences(lut);
  const HalfTables upper = Differences(lut + 128);
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Lookup(lower, upper, a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32), Lookup(lower, upper, b));
  }
  for (; i + 32 <= n; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Lookup(lower, upper, a));
  }
  MapScalar(lut, in + i, out + i, n - i);
}

}  // namespace sorvel
