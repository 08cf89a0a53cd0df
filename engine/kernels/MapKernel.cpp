// SPDX-License-Identifier: GPL-3.0-or-later
#include "kernels/MapKernel.h"

#include <algorithm>

namespace sorvel {
namespace {

bool Always() { return true; }

#if defined(__x86_64__)
bool HasAvx2() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("popcnt");
}
// With VBMI2 (vpcompressb) too, which every processor with VBMI but the first
// one has.
bool HasAvx512Vbmi() {
  return HasAvx2() && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
         __builtin_cpu_supports("avx512vbmi2");
}
#endif

// The same names as SORVEL_KERNELS in engine/CMakeLists.txt, in this order.
// Where the short expansion pays, by kernel_bench's BM_Expanding and the
// prose of bench/compare.sh: the scalar loop at any share, since the
// marker's path is scalar too; the AVX2 loop from about one byte in 32 (twice
// as slow as the marker's path at 1 in 100) and, where every expanding byte
// has as many targets, from one in 20, where the same-length loop costs as
// much (at 1 in 40 that loop costs two thirds of it); the VBMI2 loop from
// about one byte in 170, before the same-length loop pays. Threads for a
// file's blocks, by bench/compare.sh's 256 MiB to /dev/null: one beside the
// caller's hides the VBMI map, whose cost is about a third of the read's
// copy; the AVX2 map costs about the copy and took two; the scalar loop took
// three, the most any kernel starts.
constexpr MapKernel kKernels[] = {
    {"scalar", nullptr, MapScalar, MapUntilScalar, ExpandScalar, ExpandSameScalar,
     ExpandShortScalar, 0, 0, 3, Always},
#if defined(__x86_64__)
    {"avx2", PrepareAvx2, MapAvx2, MapUntilAvx2, ExpandAvx2, ExpandSameAvx2, ExpandShortAvx2, 32,
     20, 2, HasAvx2},
    {"avx512vbmi", nullptr, MapAvx512Vbmi, MapUntilAvx512Vbmi, ExpandAvx2, ExpandSameAvx2,
     ExpandShortAvx512Vbmi2, 128, 128, 1, HasAvx512Vbmi},
#elif defined(__aarch64__)
    // Advanced SIMD is part of every 64-bit Arm processor.
    {"neon", nullptr, MapNeon, MapUntilNeon, ExpandScalar, ExpandSameScalar, ExpandShortScalar, 0,
     0, 1, Always},
#endif
};

}  // namespace

std::span<const MapKernel> AllMapKernels() { return kKernels; }

void PrepareMap(const MapKernel& kernel, std::span<const std::uint8_t, 256> lut, MapPlan& plan) {
  std::copy(lut.begin(), lut.end(), plan.lut.begin());
  if (kernel.prepare) kernel.prepare(plan);
}

void MapScalar(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = plan.lut[in[i]];
}

std::size_t MapUntilScalar(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                           std::size_t n, std::uint8_t stop) {
  for (std::size_t i = 0; i < n; ++i) {
    if (in[i] == stop) return i;
    out[i] = plan.lut[in[i]];
  }
  return n;
}

}  // namespace sorvel
