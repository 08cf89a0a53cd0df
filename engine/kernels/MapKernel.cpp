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
bool HasAvx512Vbmi() {
  return HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}
#endif

// The same names as SORVEL_KERNELS in engine/CMakeLists.txt, in this order.
constexpr MapKernel kKernels[] = {
    {"scalar", nullptr, MapScalar, MapUntilScalar, ExpandScalar, ExpandPairsScalar, Always},
#if defined(__x86_64__)
    {"avx2", PrepareAvx2, MapAvx2, MapUntilAvx2, ExpandAvx2, ExpandPairsAvx2, HasAvx2},
    {"avx512vbmi", nullptr, MapAvx512Vbmi, MapUntilAvx512Vbmi, ExpandAvx2, ExpandPairsAvx2,
     HasAvx512Vbmi},
#elif defined(__aarch64__)
    // Advanced SIMD is part of every 64-bit Arm processor.
    {"neon", nullptr, MapNeon, MapUntilNeon, ExpandScalar, ExpandPairsScalar, Always},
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
