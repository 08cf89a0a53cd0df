// SPDX-License-Identifier: GPL-3.0-or-later
#include <arm_neon.h>

#include "kernels/MapKernel.h"

namespace sorvel {
namespace {

struct Quarters {
  uint8x16x4_t q[4];  // table bytes 0-63, 64-127, 128-191, 192-255
};

Quarters Load(const MapPlan& plan) {
  const std::uint8_t* const lut = plan.lut.data();
  return {
      {vld1q_u8_x4(lut), vld1q_u8_x4(lut + 64), vld1q_u8_x4(lut + 128), vld1q_u8_x4(lut + 192)}};
}

// vqtbl4q_u8 looks up 64 table bytes and gives 0 for an index of 64 and
// above. The index XOR 0x40, 0x80 and 0xc0 brings each other quarter's bytes
// to 0-63 and leaves every byte outside it at 64 or more, so the four lookups
// are independent and their OR is the table's byte.
inline uint8x16_t Look(const Quarters& t, uint8x16_t x) {
  const uint8x16_t a = vqtbl4q_u8(t.q[0], x);
  const uint8x16_t b = vqtbl4q_u8(t.q[1], veorq_u8(x, vdupq_n_u8(0x40)));
  const uint8x16_t c = vqtbl4q_u8(t.q[2], veorq_u8(x, vdupq_n_u8(0x80)));
  const uint8x16_t d = vqtbl4q_u8(t.q[3], veorq_u8(x, vdupq_n_u8(0xc0)));
  return vorrq_u8(vorrq_u8(a, b), vorrq_u8(c, d));
}

// 64 bytes a step; with kStop, a step that holds the stop byte is left to the
// scalar loop, which maps up to it.
template <bool kStop>
std::size_t Run(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out, std::size_t n,
                std::uint8_t stopByte) {
  const Quarters t = Load(plan);
  const uint8x16_t stop = vdupq_n_u8(stopByte);
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const uint8x16x4_t x = vld1q_u8_x4(in + i);
    if constexpr (kStop) {
      const uint8x16_t found =
          vorrq_u8(vorrq_u8(vceqq_u8(x.val[0], stop), vceqq_u8(x.val[1], stop)),
                   vorrq_u8(vceqq_u8(x.val[2], stop), vceqq_u8(x.val[3], stop)));
      if (vmaxvq_u8(found) != 0) break;
    }
    const uint8x16x4_t y = {
        {Look(t, x.val[0]), Look(t, x.val[1]), Look(t, x.val[2]), Look(t, x.val[3])}};
    vst1q_u8_x4(out + i, y);
  }
  for (; i + 16 <= n; i += 16) {
    const uint8x16_t x = vld1q_u8(in + i);
    if (kStop && vmaxvq_u8(vceqq_u8(x, stop)) != 0) break;
    vst1q_u8(out + i, Look(t, x));
  }
  if constexpr (kStop) return i + MapUntilScalar(plan, in + i, out + i, n - i, stopByte);
  MapScalar(plan, in + i, out + i, n - i);
  return n;
}

}  // namespace

void MapNeon(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
  Run<false>(plan, in, out, n, 0);
}

std::size_t MapUntilNeon(const MapPlan& plan, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t n, std::uint8_t stop) {
  return Run<true>(plan, in, out, n, stop);
}

}  // namespace sorvel
