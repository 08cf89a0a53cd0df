#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kernels/ExpandKernel.h"

namespace sorvel {

// out[i] = lut[in[i]] for i < n; in and out may be the same buffer.
using MapKernelFn = void (*)(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out,
                             std::size_t n);
// The same up to the first input byte equal to `stop`: returns its index (n
// when there is none). Output bytes from there up to n may be written too.
using MapUntilFn = std::size_t (*)(const std::uint8_t* lut, const std::uint8_t* in,
                                   std::uint8_t* out, std::size_t n, std::uint8_t stop);

struct MapKernel {
  const char* name;
  MapKernelFn map;
  MapUntilFn mapUntil;
  ExpandFn expand;
  ExpandPairsFn expandPairs;
  bool (*supported)();
};

// Every kernel built in, the scalar reference first.
std::span<const MapKernel> AllMapKernels();
// The fastest kernel this processor runs, chosen once.
const MapKernel& BestMapKernel();

void MapScalar(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out, std::size_t n);
std::size_t MapUntilScalar(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out,
                           std::size_t n, std::uint8_t stop);
void MapAvx2(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out, std::size_t n);
std::size_t MapUntilAvx2(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t n, std::uint8_t stop);
void MapAvx512Vbmi(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t n);
std::size_t MapUntilAvx512Vbmi(const std::uint8_t* lut, const std::uint8_t* in, std::uint8_t* out,
                               std::size_t n, std::uint8_t stop);

}  // namespace sorvel
