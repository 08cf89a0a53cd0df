/*
 * Checks that every kernel maps each byte through a 256-entry table. One test compares with the
 * table itself, the next with MapScalar over many lengths and data offsets, and the last maps a
 * buffer onto itself. The table is random but comes from a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "kernels/MapKernel.h"

namespace sorvel {
namespace {

class MapKernels : public testing::TestWithParam<MapKernel> {
 protected:
  void SetUp() override {
    if (!GetParam().supported()) GTEST_SKIP() << GetParam().name << " is not on this processor";
    std::mt19937 random(42);
    for (auto& v : lut_) v = static_cast<std::uint8_t>(random());
  }
  std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& in) const {
    std::vector<std::uint8_t> out(in.size());
    MapScalar(lut_.data(), in.data(), out.data(), in.size());
    return out;
  }
  std::array<std::uint8_t, 256> lut_{};
};

TEST_P(MapKernels, EveryByteValue) {
  std::vector<std::uint8_t> in(256 * 3);
  std::iota(in.begin(), in.end(), 0);  // wraps: all values three times, every phase
  std::vector<std::uint8_t> out(in.size());
  GetParam().map(lut_.data(), in.data(), out.data(), in.size());
  // Compared with lut_ directly and not through Expected, so this test does not depend on
  // MapScalar being right.
  for (std::size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(out[i], lut_[in[i]]) << "byte " << int(in[i]) << " at " << i;
  }
}

TEST_P(MapKernels, OddLengthsOffsetsAndBlockBoundaries) {
  std::mt19937 random(1);
  // The 200 spare bytes cover the farthest read, offset 63 plus length 2^20 + 7.
  std::vector<std::uint8_t> data((1 << 20) + 200);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  std::vector<std::size_t> lengths;
  // Length 0 counts too: the kernel must then leave all 64 guard bytes alone.
  for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
  for (std::size_t n : {255u, 256u, 257u, 4095u, 4096u, 4097u}) lengths.push_back(n);
  lengths.push_back(1 << 20);
  lengths.push_back((1 << 20) + 7);
  for (std::size_t offset : {0u, 1u, 3u, 31u, 63u}) {
    for (std::size_t n : lengths) {
      const std::vector<std::uint8_t> in(data.begin() + offset, data.begin() + offset + n);
      std::vector<std::uint8_t> out(n + 64, 0xAA);  // bytes past n must stay
      GetParam().map(lut_.data(), in.data(), out.data(), n);
      // The vector from Expected is a temporary, but it lives until std::equal has returned.
      ASSERT_TRUE(std::equal(out.begin(), out.begin() + n, Expected(in).begin()))
          << "length " << n << " offset " << offset;
      ASSERT_TRUE(std::all_of(out.begin() + n, out.end(), [](auto b) { return b == 0xAA; }))
          << "wrote past the end, length " << n;
    }
  }
}

TEST_P(MapKernels, InPlace) {
  std::vector<std::uint8_t> data(1000);
  std::iota(data.begin(), data.end(), 7);
  // Taken first, because the kernel overwrites its own input. The 1000 bytes start at 7 and wrap,
  // so every value occurs.
  const auto expected = Expected(data);
  GetParam().map(lut_.data(), data.data(), data.data(), data.size());
  EXPECT_EQ(data, expected);
}

// Both calls of AllMapKernels() must give iterators into the same storage, or they would not form
// a range.
INSTANTIATE_TEST_SUITE_P(All, MapKernels,
                         testing::ValuesIn(AllMapKernels().begin(), AllMapKernels().end()),
                         [](const testing::TestParamInfo<MapKernel>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sorvel
