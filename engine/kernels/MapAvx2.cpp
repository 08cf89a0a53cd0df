// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>

#include <new>
#include <type_traits>
#include <utility>

#include "kernels/MapKernel.h"

namespace sorvel {
namespace {

// Each half of the table is eight rows of 16. With an index i in 0..127,
// i - 16k under signed saturation keeps bit 7 clear exactly while k is at most
// i's row, and keeps the low nibble; vpshufb gives 0 where bit 7 is set. So
// XOR-ing the lookups in rows that hold each row XOR the row before it
// telescopes to i's own row. A row equal to the one before it adds nothing
// and is left out, with its step folded into the next row's.
//
// Rows are taken from the table's difference to the identity (lut[b] ^ b), so
// every row that maps to itself drops out: a table that keeps bytes 0-127
// looks up the upper half alone. Only where every row is needed are the rows
// taken from the table itself, which saves the final XOR with the input.
enum class Halves {
  kLower,       // index x: bytes 128-255 stay negative, their lookups give 0
  kUpper,       // index x ^ 0x80: the same for bytes 0-127
  kBoth,        // index x & 0x7f for both; bit 7 of x picks the half
  kBothDirect,  // as kBoth, rows of the table itself
};

struct Row {
  __m256i lower, upper;
  __m256i next;  // subtracted from the index after this row
};

struct Plan {
  Halves halves = Halves::kLower;
  int count = 0;
  __m256i lead;  // subtracted before the first row
  bool hasLead = false;
  Row rows[8];
};

__attribute__((target("avx2"))) __m256i Broadcast(const std::uint8_t* row16) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row16)));
}

__attribute__((target("avx2"))) Plan MakePlan(const std::uint8_t* lut) {
  std::uint8_t delta[256];
  for (int b = 0; b < 256; ++b) delta[b] = static_cast<std::uint8_t>(lut[b] ^ b);
  // telescoped[h][k]: row k of half h XOR row k - 1 (row -1 being zero).
  auto telescope = [](const std::uint8_t* rows, std::uint8_t out[2][8][16]) {
    for (int h = 0; h < 2; ++h) {
      for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 16; ++i) {
          const int at = 128 * h + 16 * k + i;
          out[h][k][i] = static_cast<std::uint8_t>(rows[at] ^ (k ? rows[at - 16] : 0));
        }
      }
    }
  };
  std::uint8_t rows[2][8][16];
  telescope(delta, rows);
  auto nonzero = [](const std::uint8_t* p, int n) {
    for (int i = 0; i < n; ++i) {
      if (p[i]) return true;
    }
    return false;
  };
  const bool lower = nonzero(delta, 128);
  const bool upper = nonzero(delta + 128, 128);
  Plan plan;
  plan.halves = lower && upper ? Halves::kBoth : upper ? Halves::kUpper : Halves::kLower;
  bool used[8];
  int usedCount = 0;
  for (int k = 0; k < 8; ++k) {
    used[k] = (lower && nonzero(rows[0][k], 16)) || (upper && nonzero(rows[1][k], 16));
    usedCount += used[k];
  }
  if (plan.halves == Halves::kBoth && usedCount == 8) {
    plan.halves = Halves::kBothDirect;
    telescope(lut, rows);
  }
  int previous = 0;
  for (int k = 0; k < 8; ++k) {
    if (!used[k]) continue;
    const __m256i step = _mm256_set1_epi8(static_cast<char>(16 * (k - previous)));
    if (plan.count == 0) {
      plan.lead = step;
      plan.hasLead = k > 0;
    } else {
      plan.rows[plan.count - 1].next = step;
    }
    plan.rows[plan.count++] = {Broadcast(rows[0][k]), Broadcast(rows[1][k]), step};
    previous = k;
  }
  return plan;
}

// Keeps a value in a register where it stands: left alone, the compiler
// reorders the chains of XORs into trees whose many partial results spill to
// the stack.
__attribute__((target("avx2"), always_inline)) inline void Pin(__m256i& v) { asm("" : "+x"(v)); }

template <Halves kHalves>
__attribute__((target("avx2"), always_inline)) inline __m256i Index(__m256i x) {
  if constexpr (kHalves == Halves::kLower) return x;
  if constexpr (kHalves == Halves::kUpper) return _mm256_xor_si256(x, _mm256_set1_epi8(-128));
  return _mm256_and_si256(x, _mm256_set1_epi8(0x7f));
}

template <Halves kHalves, int N>
__attribute__((target("avx2"), always_inline)) inline void LookUpRow(const Row& row,
                                                                     const __m256i* index,
                                                                     __m256i* low, __m256i* high) {
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    if constexpr (kHalves != Halves::kUpper) {
      low[v] = _mm256_xor_si256(low[v], _mm256_shuffle_epi8(row.lower, index[v]));
      Pin(low[v]);
    }
    if constexpr (kHalves != Halves::kLower) {
      high[v] = _mm256_xor_si256(high[v], _mm256_shuffle_epi8(row.upper, index[v]));
      Pin(high[v]);
    }
  }
}

// Maps N vectors at once, so each table row is loaded once for all of them.
// Returns false, with nothing written, when one of the N * 32 input bytes is
// `stop`. kRows is the plan's row count where it is known when compiled
// (the loop over rows unrolled), else -1.
template <Halves kHalves, int kRows, bool kStop, int N>
__attribute__((target("avx2"), always_inline)) inline bool MapGroup(const Plan& plan, __m256i stop,
                                                                    const std::uint8_t* in,
                                                                    std::uint8_t* out) {
  __m256i index[N], low[N], high[N];
  __m256i stops = _mm256_setzero_si256();
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * v));
    if constexpr (kStop) stops = _mm256_or_si256(stops, _mm256_cmpeq_epi8(x, stop));
    index[v] = Index<kHalves>(x);
    if (plan.hasLead) index[v] = _mm256_subs_epi8(index[v], plan.lead);
    low[v] = _mm256_setzero_si256();
    high[v] = _mm256_setzero_si256();
  }
  if (kStop && !_mm256_testz_si256(stops, stops)) return false;
  const int count = kRows >= 0 ? kRows : plan.count;
  if (count > 0) {
    const int last = count - 1;
#pragma GCC unroll 8
    for (int k = 0; k < last; ++k) {
      LookUpRow<kHalves, N>(plan.rows[k], index, low, high);
#pragma GCC unroll 8
      for (int v = 0; v < N; ++v) index[v] = _mm256_subs_epi8(index[v], plan.rows[k].next);
    }
    LookUpRow<kHalves, N>(plan.rows[last], index, low, high);
  }
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    // Loaded again rather than kept: the registers are all in use.
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * v));
    __m256i y;
    if constexpr (kHalves == Halves::kLower) y = _mm256_xor_si256(x, low[v]);
    if constexpr (kHalves == Halves::kUpper) y = _mm256_xor_si256(x, high[v]);
    if constexpr (kHalves == Halves::kBoth) {
      y = _mm256_xor_si256(x, _mm256_blendv_epi8(low[v], high[v], x));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * v), y);
  }
  return true;
}

// Every row of both halves: the rows as two arrays and a constant step, which
// the compiler keeps in registers better than the plan's rows.
template <bool kStop, int N>
__attribute__((target("avx2"), always_inline)) inline bool MapGroupDirect(const __m256i* lower,
                                                                          const __m256i* upper,
                                                                          __m256i stop,
                                                                          const std::uint8_t* in,
                                                                          std::uint8_t* out) {
  const __m256i step = _mm256_set1_epi8(16);
  const __m256i sevenBits = _mm256_set1_epi8(0x7f);
  __m256i index[N], low[N], high[N];
  __m256i stops = _mm256_setzero_si256();
  for (int v = 0; v < N; ++v) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * v));
    if constexpr (kStop) stops = _mm256_or_si256(stops, _mm256_cmpeq_epi8(x, stop));
    index[v] = _mm256_and_si256(x, sevenBits);
    low[v] = _mm256_setzero_si256();
    high[v] = _mm256_setzero_si256();
  }
  if (kStop && !_mm256_testz_si256(stops, stops)) return false;
  for (int k = 0; k < 8; ++k) {
    const __m256i lowRow = lower[k];
    const __m256i highRow = upper[k];
    for (int v = 0; v < N; ++v) {
      low[v] = _mm256_xor_si256(low[v], _mm256_shuffle_epi8(lowRow, index[v]));
      high[v] = _mm256_xor_si256(high[v], _mm256_shuffle_epi8(highRow, index[v]));
      index[v] = _mm256_subs_epi8(index[v], step);
    }
  }
  for (int v = 0; v < N; ++v) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * v));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * v),
                        _mm256_blendv_epi8(low[v], high[v], x));
  }
  return true;
}

// At the start of a cache line: where other code's size left it, its loops
// ran a fifth slower with a stop byte (kernel_bench, all 256 bytes permuted).
template <bool kStop>
__attribute__((target("avx2"), aligned(64))) std::size_t RunDirect(const Plan& plan,
                                                                   const MapPlan& table,
                                                                   const std::uint8_t* in,
                                                                   std::uint8_t* out, std::size_t n,
                                                                   std::uint8_t stopByte) {
  __m256i lower[8], upper[8];
  for (int k = 0; k < 8; ++k) {
    lower[k] = plan.rows[k].lower;
    upper[k] = plan.rows[k].upper;
  }
  const __m256i stop = _mm256_set1_epi8(static_cast<char>(stopByte));
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    if (!MapGroupDirect<kStop, 2>(lower, upper, stop, in + i, out + i)) break;
  }
  for (; i + 32 <= n; i += 32) {
    if (!MapGroupDirect<kStop, 1>(lower, upper, stop, in + i, out + i)) break;
  }
  if constexpr (kStop) return i + MapUntilScalar(table, in + i, out + i, n - i, stopByte);
  MapScalar(table, in + i, out + i, n - i);
  return n;
}

template <Halves kHalves, int kRows, bool kStop>
__attribute__((target("avx2"))) std::size_t Run(const Plan& shared, const MapPlan& table,
                                                const std::uint8_t* in, std::uint8_t* out,
                                                std::size_t n, std::uint8_t stopByte) {
  constexpr int kGroup = kHalves == Halves::kLower || kHalves == Halves::kUpper ? 4 : 2;
  const Plan plan = shared;  // a copy the output cannot alias, kept in registers where it fits
  const __m256i stop = _mm256_set1_epi8(static_cast<char>(stopByte));
  std::size_t i = 0;
  for (; i + 32 * kGroup <= n; i += 32 * kGroup) {
    if (!MapGroup<kHalves, kRows, kStop, kGroup>(plan, stop, in + i, out + i)) break;
  }
  for (; i + 32 <= n; i += 32) {
    if (!MapGroup<kHalves, kRows, kStop, 1>(plan, stop, in + i, out + i)) break;
  }
  // The stop byte lies ahead, in the next group at the latest.
  if constexpr (kStop) return i + MapUntilScalar(table, in + i, out + i, n - i, stopByte);
  MapScalar(table, in + i, out + i, n - i);
  return n;
}

// With one half in use the row count is fixed when compiled, so the loop over
// the rows unrolls and the accumulators stay in registers.
template <Halves kHalves, bool kStop, int... kCounts>
__attribute__((target("avx2"))) std::size_t RunCountedIn(std::integer_sequence<int, kCounts...>,
                                                         const Plan& plan, const MapPlan& table,
                                                         const std::uint8_t* in, std::uint8_t* out,
                                                         std::size_t n, std::uint8_t stop) {
  using Runner = std::size_t (*)(const Plan&, const MapPlan&, const std::uint8_t*, std::uint8_t*,
                                 std::size_t, std::uint8_t);
  static constexpr Runner kRunners[] = {Run<kHalves, kCounts, kStop>...};
  return kRunners[plan.count](plan, table, in, out, n, stop);
}

template <Halves kHalves, bool kStop>
std::size_t RunCounted(const Plan& plan, const MapPlan& table, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t n, std::uint8_t stop) {
  return RunCountedIn<kHalves, kStop>(std::make_integer_sequence<int, 9>(), plan, table, in, out, n,
                                      stop);
}

template <bool kStop>
__attribute__((target("avx2"))) std::size_t Dispatch(const MapPlan& table, const std::uint8_t* in,
                                                     std::uint8_t* out, std::size_t n,
                                                     std::uint8_t stop) {
  const Plan& plan = table.As<Plan>();
  switch (plan.halves) {
    case Halves::kLower:
      return RunCounted<Halves::kLower, kStop>(plan, table, in, out, n, stop);
    case Halves::kUpper:
      return RunCounted<Halves::kUpper, kStop>(plan, table, in, out, n, stop);
    case Halves::kBoth:
      return Run<Halves::kBoth, -1, kStop>(plan, table, in, out, n, stop);
    case Halves::kBothDirect:
      return RunDirect<kStop>(plan, table, in, out, n, stop);
  }
  return 0;
}

}  // namespace

// The plan lives in the MapPlan's room and is copied with it.
static_assert(sizeof(Plan) <= MapPlan::kRoom && alignof(Plan) <= MapPlan::kRoomAlignment);
static_assert(std::is_trivially_copyable_v<Plan> && std::is_trivially_destructible_v<Plan>);

__attribute__((target("avx2"))) void PrepareAvx2(MapPlan& table) {
  new (table.room) Plan(MakePlan(table.lut.data()));
}

void MapAvx2(const MapPlan& table, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
  Dispatch<false>(table, in, out, n, 0);
}

std::size_t MapUntilAvx2(const MapPlan& table, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t n, std::uint8_t stop) {
  return Dispatch<true>(table, in, out, n, stop);
}

}  // namespace sorvel
