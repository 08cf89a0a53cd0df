// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kernels/ExpandKernel.h"
#include "kernels/MapPlan.h"

namespace sorvel {

// Fills plan.room from plan.lut for the kernel's map functions.
using PrepareFn = void (*)(MapPlan& plan);
// out[i] = plan.lut[in[i]] for i < n; in and out may be the same buffer.
using MapKernelFn = void (*)(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                             std::size_t n);
// The same up to the first input byte equal to `stop`: returns its index (n
// when there is none). Output bytes from there up to n may be written too.
using MapUntilFn = std::size_t (*)(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                                   std::size_t n, std::uint8_t stop);

struct MapKernel {
  const char* name;
  PrepareFn prepare;  // null where the table alone is enough
  MapKernelFn map;
  MapUntilFn mapUntil;
  ExpandFn expand;
  ExpandSameFn expandSame;
  ExpandShortFn expandShort;
  // expandShort costs less than the marker's path above one expanding byte in
  // this many, and less than expandSame above one in shortOverSameFromOneIn;
  // 0: at any share.
  std::uint32_t shortFromOneIn;
  std::uint32_t shortOverSameFromOneIn;
  // The threads beside the caller's that pay for a large file's blocks through
  // a 1:1 map: the slower the map against the read's copy, the more.
  unsigned blockThreads;
  bool (*supported)();
};

// Makes `plan` the plan of `lut` for `kernel`. Filled in place: GCC 12 puts a
// returned MapPlan's temporary on the stack without its alignment.
void PrepareMap(const MapKernel& kernel, std::span<const std::uint8_t, 256> lut, MapPlan& plan);

// Every kernel built in, the scalar reference first, each faster than the
// one before it.
std::span<const MapKernel> AllMapKernels();

void MapScalar(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out, std::size_t n);
std::size_t MapUntilScalar(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                           std::size_t n, std::uint8_t stop);
#if defined(__x86_64__)
void PrepareAvx2(MapPlan& plan);
void MapAvx2(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out, std::size_t n);
std::size_t MapUntilAvx2(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t n, std::uint8_t stop);
void MapAvx512Vbmi(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out, std::size_t n);
std::size_t MapUntilAvx512Vbmi(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                               std::size_t n, std::uint8_t stop);
#elif defined(__aarch64__)
void MapNeon(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out, std::size_t n);
std::size_t MapUntilNeon(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t n, std::uint8_t stop);
#endif

}  // namespace sorvel
