#include <immintrin.h>

#include "MapKernel.h"

namespace sorvel {
namespace {

// Each half of the table is eight rows of 16. With i = x & 0x7f, i - 16k under
// signed saturation keeps bit 7 clear exactly while k is at most the byte's row,
// and keeps the low nibble; vpshufb gives 0 where bit 7 is set. So XOR-ing the
// lookups in rows that hold each row XOR the row before it telescopes to the
// byte's own row. Both halves are looked up; bit 7 of x picks one.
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

// Maps N vectors at once, so each table row is loaded once for all of them.
template <int N>
__attribute__((target("avx2"), always_inline)) inline void Lookup(const HalfTables& lower,
                                                                  const HalfTables& upper,
                                                                  const std::uint8_t* in,
                                                                  std::uint8_t* out) {
  const __m256i step = _mm256_set1_epi8(16);
  const __m256i sevenBits = _mm256_set1_epi8(0x7f);
  __m256i index[N], low[N], high[N];
  for (int v = 0; v < N; ++v) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * v));
    index[v] = _mm256_and_si256(x, sevenBits);
    low[v] = _mm256_setzero_si256();
    high[v] = _mm256_setzero_si256();
  }
  for (int k = 0; k < 8; ++k) {
    const __m256i lowRow = lower.rows[k];
    const __m256i highRow = upper.rows[k];
    for (int v = 0; v < N; ++v) {
      low[v] = _mm256_xor_si256(low[v], _mm256_shuffle_epi8(lowRow, index[v]));
      high[v] = _mm256_xor_si256(high[v], _mm256_shuffle_epi8(highRow, index[v]));
      index[v] = _mm256_subs_epi8(index[v], step);
    }
  }
  for (int v = 0; v < N; ++v) {
    // Loaded again rather than kept: the registers are all in use.
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * v));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * v),
                        _mm256_blendv_epi8(low[v], high[v], x));
  }
}

}  // namespace

__attribute__((target("avx2"))) void MapAvx2(const std::uint8_t* lut, const std::uint8_t* in,
                                             std::uint8_t* out, std::size_t n) {
  const HalfTables lower = Differences(lut);
  const HalfTables upper = Differences(lut + 128);
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) Lookup<2>(lower, upper, in + i, out + i);
  for (; i + 32 <= n; i += 32) Lookup<1>(lower, upper, in + i, out + i);
  MapScalar(lut, in + i, out + i, n - i);
}

}  // namespace sorvel
