// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "kernels/MapKernel.h"

namespace sorvel {

// Test names and failures show the kernel by its name, not its bytes.
inline void PrintTo(const MapKernel& kernel, std::ostream* os) { *os << kernel.name; }

namespace {

using Lut = std::array<std::uint8_t, 256>;

Lut Identity() {
  Lut lut{};
  std::iota(lut.begin(), lut.end(), 0);
  return lut;
}

// Random targets for the rows of 16 sources that `changed` names (bit k: row k).
Lut ChangeRows(std::uint16_t changed, unsigned seed = 7) {
  std::mt19937 random(seed);
  Lut lut = Identity();
  for (int b = 0; b < 256; ++b) {
    if (changed >> (b / 16) & 1) lut[b] = static_cast<std::uint8_t>(random());
  }
  return lut;
}

// Table shapes that take the kernels' different paths: rows that map to
// themselves are skipped, rows equal to the row before them add nothing.
struct Shape {
  const char* name;
  Lut lut;
};

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes = {
      {"Identity", Identity()},
      {"AllRowsRandom", ChangeRows(0xffff)},
      {"UpperHalf", ChangeRows(0xff00)},  // what every ready-made table looks like
      {"LowerHalf", ChangeRows(0x00ff)},
      {"OneLowRow", ChangeRows(0x0040)},
      {"FirstAndLastRows", ChangeRows(0x8001)},
      {"EveryOtherRow", ChangeRows(0x5555)},
      {"LastRowOfEachHalf", ChangeRows(0x8080)},
      {"MixedRows", ChangeRows(0x3c81)},
      {"SevenRowsOfEachHalf", ChangeRows(0xfdbf)},
  };
  Lut reversed{};
  for (int b = 0; b < 256; ++b) reversed[b] = static_cast<std::uint8_t>(255 - b);
  shapes.push_back({"Reversed", reversed});
  Lut sameShift = Identity();  // rows 2-5 all add 3: equal differences in a row
  for (int b = 32; b < 96; ++b) sameShift[b] = static_cast<std::uint8_t>(b + 3);
  shapes.push_back({"RowsWithEqualDifferences", sameShift});
  Lut highBit = Identity();  // flips bit 7 only: lower bytes go up, upper go down
  for (int b = 0; b < 256; ++b) highBit[b] = static_cast<std::uint8_t>(b ^ 0x80);
  shapes.push_back({"SwapHalves", highBit});
  Lut oneByte = Identity();
  oneByte[0xff] = 0;
  shapes.push_back({"OneByteChanged", oneByte});
  return shapes;
}

class MapKernels : public testing::TestWithParam<std::tuple<MapKernel, Shape>> {
 protected:
  void SetUp() override {
    if (!kernel().supported()) GTEST_SKIP() << kernel().name << " is not on this processor";
    PrepareMap(kernel(), lut(), plan_);
  }
  const MapKernel& kernel() const { return std::get<0>(GetParam()); }
  const Lut& lut() const { return std::get<1>(GetParam()).lut; }
  std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& in) const {
    std::vector<std::uint8_t> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = lut()[in[i]];
    return out;
  }

  MapPlan plan_;
};

TEST_P(MapKernels, EveryByteValue) {
  std::vector<std::uint8_t> in(256 * 3);
  std::iota(in.begin(), in.end(), 0);  // wraps: all values three times, every phase
  std::vector<std::uint8_t> out(in.size());
  kernel().map(plan_, in.data(), out.data(), in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(out[i], lut()[in[i]]) << "byte " << int(in[i]) << " at " << i;
  }
}

TEST_P(MapKernels, OddLengthsOffsetsAndBlockBoundaries) {
  std::mt19937 random(1);
  std::vector<std::uint8_t> data((1 << 20) + 200);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (std::size_t n : {511u, 512u, 513u, 4095u, 4096u, 4097u}) lengths.push_back(n);
  lengths.push_back(1 << 20);
  lengths.push_back((1 << 20) + 7);
  for (std::size_t offset : {0u, 1u, 3u, 31u, 63u}) {
    for (std::size_t n : lengths) {
      const std::vector<std::uint8_t> in(data.begin() + offset, data.begin() + offset + n);
      std::vector<std::uint8_t> out(n + 64, 0xAA);  // bytes past n must stay
      kernel().map(plan_, in.data(), out.data(), n);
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
  const auto expected = Expected(data);
  kernel().map(plan_, data.data(), data.data(), data.size());
  EXPECT_EQ(data, expected);
  std::iota(data.begin(), data.end(), 7);
  EXPECT_EQ(kernel().mapUntil(plan_, data.data(), data.data(), data.size(), 3), 252u);
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 252, expected.begin()));
}

// The stop byte at every place of a group of vectors and of the tail after it,
// in texts of several lengths; bytes before it mapped, nothing written past n.
TEST_P(MapKernels, MapUntilStopsAtTheFirstStopByte) {
  std::mt19937 random(5);
  for (std::uint8_t stop :
       {std::uint8_t{26}, std::uint8_t{0}, std::uint8_t{0x80}, std::uint8_t{0xff}}) {
    for (std::size_t n : {1u, 31u, 32u, 33u, 127u, 128u, 129u, 300u, 1000u}) {
      std::vector<std::uint8_t> in(n);
      for (auto& b : in) {
        b = static_cast<std::uint8_t>(random());
        if (b == stop) b = static_cast<std::uint8_t>(stop + 1);
      }
      const auto expected = Expected(in);
      std::vector<std::uint8_t> out(n + 64, 0xAA);
      ASSERT_EQ(kernel().mapUntil(plan_, in.data(), out.data(), n, stop), n)
          << "no stop byte, length " << n;
      ASSERT_TRUE(std::equal(out.begin(), out.begin() + n, expected.begin())) << "length " << n;
      for (std::size_t at = 0; at < n; ++at) {
        std::vector<std::uint8_t> withStop = in;
        withStop[at] = stop;
        if (at + 1 < n) withStop[n - 1] = stop;  // a later one changes nothing
        std::fill(out.begin(), out.end(), 0xAA);
        ASSERT_EQ(kernel().mapUntil(plan_, withStop.data(), out.data(), n, stop), at)
            << "stop " << int(stop) << " at " << at << " of " << n;
        ASSERT_TRUE(std::equal(out.begin(), out.begin() + at, expected.begin()))
            << "stop at " << at << " of " << n;
        ASSERT_TRUE(std::all_of(out.begin() + n, out.end(), [](auto b) { return b == 0xAA; }))
            << "wrote past the end, length " << n;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, MapKernels,
                         testing::Combine(testing::ValuesIn(AllMapKernels().begin(),
                                                            AllMapKernels().end()),
                                          testing::ValuesIn(Shapes())),
                         [](const testing::TestParamInfo<std::tuple<MapKernel, Shape>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace sorvel
