#include "MapKernel.h"

namespace sorvel {
namespace {

bool Always() { return true; }
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
bool HasAvx512Vbmi() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}

constexpr MapKernel kKernels[] = {
    {"scalar", MapScalar, Always},
    {"avx2", MapAvx2, HasAvx2},
    {"avx512vbmi", MapAvx512Vbmi, HasAvx512Vbmi},
};

}  // namespace

std::span<const MapKernel> AllMapKernels() { return kKernels; }

const MapKernel& BestMapKernel() {
  static const MapKernel& best = [&]() -> const MapKernel& {
    const MapKernel* chosen = &kKernels[0];
    for (const MapKernel& k : kKernels) {
      if (k.supported()) chosen = &k;
    }
    return *chosen;
  }();
  return best;
}

void MapScalar(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = lut[in[i]];
}

}  // namespace sorvel
