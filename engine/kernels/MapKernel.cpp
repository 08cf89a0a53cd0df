#include "kernels/MapKernel.h"

#include <algorithm>
#include <cstring>

namespace sorvel {
namespace {

bool Always() { return true; }
bool HasAvx2() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("popcnt");
}
bool HasAvx512Vbmi() {
  return HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}

constexpr MapKernel kKernels[] = {
    {"scalar", nullptr, MapScalar, MapUntilScalar, ExpandScalar, ExpandPairsScalar, Always},
    {"avx2", PrepareAvx2, MapAvx2, MapUntilAvx2, ExpandAvx2, ExpandPairsAvx2, HasAvx2},
    {"avx512vbmi", nullptr, MapAvx512Vbmi, MapUntilAvx512Vbmi, ExpandAvx2, ExpandPairsAvx2,
     HasAvx512Vbmi},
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

// The search apart from the map, piece by piece while each piece is in the cache.
std::size_t MapUntilAvx512Vbmi(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                               std::size_t n, std::uint8_t stop) {
  constexpr std::size_t kPiece = 16 << 10;
  for (std::size_t done = 0; done < n;) {
    const std::size_t length = std::min(kPiece, n - done);
    const void* at = std::memchr(in + done, stop, length);
    const std::size_t mapped =
        at ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - (in + done)) : length;
    MapAvx512Vbmi(plan, in + done, out + done, mapped);
    done += mapped;
    if (at) return done;
  }
  return n;
}

}  // namespace sorvel
