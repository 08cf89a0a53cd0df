// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "kernels/MapKernel.h"

namespace sorvel {

// Test names and failures show the kernel by its name, not its bytes.
inline void PrintTo(const MapKernel& kernel, std::ostream* os) { *os << kernel.name; }

namespace {

constexpr std::uint8_t kMarker = 0xee;

// Byte b expands to 2 + b % 20 targets (both the one-store slots and longer
// runs), or every byte to the same number of targets, which kernels may take
// as a constant.
class ExpandKernels : public testing::TestWithParam<std::tuple<MapKernel, std::uint32_t>> {
 protected:
  void SetUp() override {
    if (!kernel().supported()) GTEST_SKIP() << kernel().name << " is not on this processor";
    const std::uint32_t same = std::get<1>(GetParam());
    for (int b = 0; b < 256; ++b) {
      start_[b] = static_cast<std::uint32_t>(targets_.size());
      const std::uint32_t length = same ? same : 2 + b % 20;
      for (std::uint32_t j = 0; j < length; ++j) {
        targets_.push_back(static_cast<std::uint8_t>(b + 7 * j));
      }
      for (std::uint32_t j = 0; j < Expansion::kSlot && j < length; ++j) {
        slots_[b][j] = targets_[start_[b] + j];
      }
    }
    start_[256] = static_cast<std::uint32_t>(targets_.size());
  }
  const MapKernel& kernel() const { return std::get<0>(GetParam()); }
  Expansion expansion() const {
    return {targets_.data(), start_.data(), slots_.data(), kMarker, std::get<1>(GetParam())};
  }

  // What the expansion must give: each marker replaced by its byte's targets.
  std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& mapped,
                                     const std::vector<std::uint8_t>& in) const {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
      if (mapped[i] != kMarker) {
        out.push_back(mapped[i]);
        continue;
      }
      out.insert(out.end(), targets_.begin() + start_[in[i]], targets_.begin() + start_[in[i] + 1]);
    }
    return out;
  }

  void Check(const std::vector<std::uint8_t>& marks, const std::string& what) {
    std::mt19937 random(static_cast<unsigned>(marks.size()));
    std::vector<std::uint8_t> in(marks.size()), mapped(marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
      in[i] = static_cast<std::uint8_t>(random());
      mapped[i] = marks[i] ? kMarker : static_cast<std::uint8_t>(random() % kMarker);
    }
    const auto expected = Expected(mapped, in);
    mapped.resize(mapped.size() + 64);  // readable past the end
    // The markers' way, and where every byte has as many targets that fit a
    // slot, the same-length loop in both its forms.
    const std::uint32_t same = std::get<1>(GetParam());
    const bool sameFits = same >= 2 && same <= Expansion::kSlot;
    const struct {
      const char* name;
      bool run;
      std::function<std::size_t(std::uint8_t*)> expand;
    } ways[] = {
        {"markers", true,
         [&](std::uint8_t* out) {
           return kernel().expand(expansion(), mapped.data(), in.data(), marks.size(), out);
         }},
        {"same length", sameFits,
         [&](std::uint8_t* out) {
           return kernel().expandSame(expansion(), mapped.data(), in.data(), marks.size(), out,
                                      false);
         }},
        {"same length, dense", sameFits,
         [&](std::uint8_t* out) {
           return kernel().expandSame(expansion(), mapped.data(), in.data(), marks.size(), out,
                                      true);
         }},
    };
    for (const auto& way : ways) {
      if (!way.run) continue;
      std::vector<std::uint8_t> out(expected.size() + kExpandSlack + 64, 0xAA);
      const std::size_t written = way.expand(out.data());
      ASSERT_EQ(written, expected.size()) << way.name << ": " << what;
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()))
          << way.name << ": " << what;
      ASSERT_TRUE(std::all_of(out.begin() + written + kExpandSlack, out.end(),
                              [](auto b) { return b == 0xAA; }))
          << way.name << " wrote past the slack: " << what;
    }
  }

  std::vector<std::uint8_t> targets_;
  std::array<std::uint32_t, 257> start_{};
  std::array<std::uint8_t[Expansion::kSlot], 256> slots_{};
};

TEST_P(ExpandKernels, OneMarkAtEveryPlaceOfTwoVectorsAndTheTail) {
  for (std::size_t n : {1u, 31u, 32u, 33u, 63u, 64u, 65u, 128u, 140u}) {
    for (std::size_t at = 0; at < n; ++at) {
      std::vector<std::uint8_t> marks(n, 0);
      marks[at] = 1;
      Check(marks, "length " + std::to_string(n) + " mark at " + std::to_string(at));
    }
  }
}

TEST_P(ExpandKernels, TwoMarksAtEveryPairOfPlacesOfTwoVectors) {
  for (std::size_t a = 0; a < 64; ++a) {
    for (std::size_t b = a + 1; b < 70; ++b) {
      std::vector<std::uint8_t> marks(70, 0);
      marks[a] = marks[b] = 1;
      Check(marks, "marks at " + std::to_string(a) + " and " + std::to_string(b));
    }
  }
}

TEST_P(ExpandKernels, RunsOfMarksAndSharesFromNoneToAll) {
  for (std::size_t first = 0; first < 70; ++first) {
    for (std::size_t run : {2u, 5u, 31u, 32u, 33u, 64u, 65u}) {
      std::vector<std::uint8_t> marks(200, 0);
      for (std::size_t i = first; i < first + run && i < marks.size(); ++i) marks[i] = 1;
      Check(marks, "run of " + std::to_string(run) + " from " + std::to_string(first));
    }
  }
  std::mt19937 random(3);
  for (int perMille : {0, 10, 23, 86, 250, 500, 900, 1000}) {
    std::vector<std::uint8_t> marks(20000);
    for (auto& m : marks) m = static_cast<int>(random() % 1000) < perMille;
    Check(marks, "share " + std::to_string(perMille) + " per mille");
  }
}

// Which bytes of a short expansion's table keep themselves: none (every
// byte's targets random), none with every value taken as a second target,
// bytes 0-127 or bytes 128-255 (so kernels may look up one half alone).
enum class Shape { kRandom, kEveryValueTaken, kLowerKept, kUpperKept };

std::string NameOf(Shape shape) {
  switch (shape) {
    case Shape::kRandom:
      return "";
    case Shape::kEveryValueTaken:
      return "_EveryValueTaken";
    case Shape::kLowerKept:
      return "_LowerHalfKept";
    case Shape::kUpperKept:
      return "_UpperHalfKept";
  }
  return "";
}

// One to `most` targets a byte, the targets random, stop bytes anywhere: each
// byte's targets in order up to the first stop byte, nothing past the room.
class ExpandShortKernels
    : public testing::TestWithParam<std::tuple<MapKernel, std::uint32_t, Shape>> {
 protected:
  void SetUp() override {
    if (!kernel().supported()) GTEST_SKIP() << kernel().name << " is not on this processor";
    std::mt19937 random(most());
    std::vector<std::uint8_t> flat;
    std::array<std::uint32_t, 257> start{};
    for (int b = 0; b < 256; ++b) {
      // Every length in each half, so both halves of the lookups are tried;
      // with everyValue every byte has a second target, byte b's being b, so
      // that no value is left to stand for a missing one.
      const std::uint32_t fewest = everyValue() ? 2 : 1;
      const std::uint32_t length = b % 7 == 0 ? most() : fewest + random() % (most() - fewest + 1);
      targets_[b].resize(length);
      for (auto& t : targets_[b]) t = static_cast<std::uint8_t>(random());
      if (everyValue()) targets_[b][1] = static_cast<std::uint8_t>(b);
      if ((shape() == Shape::kLowerKept && b < 128) || (shape() == Shape::kUpperKept && b >= 128)) {
        targets_[b] = {static_cast<std::uint8_t>(b)};
      }
      start[b] = static_cast<std::uint32_t>(flat.size());
      flat.insert(flat.end(), targets_[b].begin(), targets_[b].end());
    }
    start[256] = static_cast<std::uint32_t>(flat.size());
    FillShortExpansion(flat.data(), start.data(), expansion_);
  }
  const MapKernel& kernel() const { return std::get<0>(GetParam()); }
  std::uint32_t most() const { return std::get<1>(GetParam()); }
  Shape shape() const { return std::get<2>(GetParam()); }
  bool everyValue() const { return shape() == Shape::kEveryValueTaken; }

  void Check(const std::vector<std::uint8_t>& in, std::uint8_t stop, const std::string& what) {
    std::vector<std::uint8_t> expected;
    std::size_t read = 0;
    for (; read < in.size() && in[read] != stop; ++read) {
      expected.insert(expected.end(), targets_[in[read]].begin(), targets_[in[read]].end());
    }
    std::vector<std::uint8_t> out(3 * in.size() + kExpandSlack + 64, 0xAA);
    const Expanded done = kernel().expandShort(expansion_, in.data(), in.size(), stop, out.data());
    ASSERT_EQ(done.read, read) << what;
    ASSERT_EQ(done.written, expected.size()) << what;
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << what;
    ASSERT_TRUE(std::all_of(out.end() - 64, out.end(), [](auto b) { return b == 0xAA; }))
        << "wrote past the room: " << what;
  }

  std::array<std::vector<std::uint8_t>, 256> targets_;
  ShortExpansion expansion_{};
};

TEST_P(ExpandShortKernels, EveryLengthAndAStopAtEveryPlace) {
  std::mt19937 random(4);
  for (std::size_t n = 0; n <= 200; ++n) {
    std::vector<std::uint8_t> in(n);
    for (auto& b : in) b = static_cast<std::uint8_t>(random() % 255 + 1);  // no 0
    Check(in, 0, "length " + std::to_string(n));
  }
  for (std::size_t n : {1u, 63u, 64u, 65u, 130u}) {
    std::vector<std::uint8_t> in(n);
    for (auto& b : in) b = static_cast<std::uint8_t>(random() % 255 + 1);
    for (std::size_t at = 0; at < n; ++at) {
      std::vector<std::uint8_t> withStop = in;
      withStop[at] = 0;
      if (at + 1 < n) withStop[n - 1] = 0;  // a later one changes nothing
      Check(withStop, 0, "stop at " + std::to_string(at) + " of " + std::to_string(n));
    }
  }
}

TEST_P(ExpandShortKernels, EveryByteValueAndTextsOfOneLength) {
  std::vector<std::uint8_t> every(256 * 3);
  std::iota(every.begin(), every.end(), 0);  // wraps: all values three times, every phase
  Check(every, 26, "every byte value, stop 26");
  std::vector<std::uint8_t> shortest, longest;
  for (int b = 0; b < 256; ++b) {
    if (b != 26 && targets_[b].size() == 1) shortest.push_back(static_cast<std::uint8_t>(b));
    if (b != 26 && targets_[b].size() == most()) longest.push_back(static_cast<std::uint8_t>(b));
  }
  for (const auto* bytes : {&shortest, &longest}) {
    if (bytes->empty()) continue;  // with everyValue no byte has one target
    std::vector<std::uint8_t> in(5000);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = (*bytes)[(i * 7) % bytes->size()];
    Check(in, 26, bytes == &shortest ? "only one target each" : "only the most targets");
  }
}

// Runs of one byte with fewer targets, then one byte with the most at each
// place of two 64-byte runs and the tail, and each such byte in turn: a run
// may take the pairs' way only without one.
TEST_P(ExpandShortKernels, OneByteWithTheMostTargetsAtEveryPlace) {
  std::vector<std::uint8_t> fewer, longest;
  for (int b = 1; b < 256; ++b) {
    (targets_[b].size() < most() ? fewer : longest).push_back(static_cast<std::uint8_t>(b));
  }
  ASSERT_FALSE(longest.empty());
  if (fewer.empty()) GTEST_SKIP() << "every byte has the most targets";
  for (const std::uint8_t base : {fewer.front(), fewer.back()}) {
    const std::string of = " in a run of " + std::to_string(base);
    std::vector<std::uint8_t> in(64 * 2 + 37, base);
    Check(in, 0, "none with the most targets" + of);
    for (std::size_t at = 0; at < in.size(); ++at) {
      std::vector<std::uint8_t> one = in;
      one[at] = longest[at % longest.size()];
      Check(one, 0, "the most targets at " + std::to_string(at) + of);
    }
    for (const std::uint8_t b : longest) {
      std::vector<std::uint8_t> one = in;
      one[70] = b;
      Check(one, 0, "byte " + std::to_string(b) + of);
    }
  }
}

TEST_P(ExpandShortKernels, AMissingTargetIsAValueNoByteHasThere) {
  EXPECT_EQ(expansion_.absent[1] < 0, everyValue());
  ASSERT_GE(expansion_.absent[2], 0);
  for (int b = 0; b < 256; ++b) {
    for (std::size_t t = 1; t < 3; ++t) {
      if (t < targets_[b].size()) {
        EXPECT_NE(targets_[b][t], expansion_.absent[t]) << "byte " << b << " target " << t;
      } else {
        EXPECT_EQ(expansion_.target[t][b], expansion_.absent[t]) << "byte " << b;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, ExpandShortKernels,
    testing::Combine(testing::ValuesIn(AllMapKernels().begin(), AllMapKernels().end()),
                     testing::Values(2u, 3u),
                     testing::Values(Shape::kRandom, Shape::kEveryValueTaken, Shape::kLowerKept,
                                     Shape::kUpperKept)),
    [](const testing::TestParamInfo<std::tuple<MapKernel, std::uint32_t, Shape>>& info) {
      return std::string(std::get<0>(info.param).name) + "_UpTo" +
             std::to_string(std::get<1>(info.param)) + NameOf(std::get<2>(info.param));
    });

INSTANTIATE_TEST_SUITE_P(
    All, ExpandKernels,
    testing::Combine(testing::ValuesIn(AllMapKernels().begin(), AllMapKernels().end()),
                     testing::Values(0u, 2u, 3u, 16u, 17u)),
    [](const testing::TestParamInfo<std::tuple<MapKernel, std::uint32_t>>& info) {
      const std::uint32_t same = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) +
             (same ? "_AllOf" + std::to_string(same) : "_LengthsDiffer");
    });

}  // namespace
}  // namespace sorvel
