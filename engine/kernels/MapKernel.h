#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sorvel {

// out[i] = lut[in[i]] for i < n; in and out may be the same buffer.
using MapKernelFn = void (*)(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out,
                             std::size_t n);

struct MapKernel {
  const char* name;
  MapKernelFn map;
  bool (*supported)();
};

// Every kernel built in, the scalar reference first.
std::span<const MapKernel> AllMapKernels();
// The fastest kernel this processor runs, chosen once.
const MapKernel& BestMapKernel();

void MapScalar(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out, std::size_t n);
void MapAvx2(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out, std::size_t n);
void MapAvx512Vbmi(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t n);

}  // namespace sorvel
