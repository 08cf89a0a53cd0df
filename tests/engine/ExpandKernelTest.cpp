/*
 * Runs the expansion step of every kernel against a simple loop that replaces each marker by the
 * targets of the input byte at the same place. SetUp builds the table of targets, Check makes
 * random data around a pattern of marks and compares the length, the bytes and the guard area
 * behind them. The tests differ only in the patterns they hand to Check.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kernels/MapKernel.h"

namespace sorvel {
namespace {

constexpr std::uint8_t kMarker = 0xee;

// Byte b expands to 2 + b % 20 targets: both the one-store slots and longer runs.
class ExpandKernels : public testing::TestWithParam<MapKernel> {
 protected:
  void SetUp() override {
    if (!GetParam().supported()) GTEST_SKIP() << GetParam().name << " is not on this processor";
    for (int b = 0; b < 256; ++b) {
      // The targets lie end to end: byte 0 has two and starts at 0, byte 1 has three and starts at
      // 2, byte 2 starts at 5.
      start_[b] = static_cast<std::uint32_t>(targets_.size());
      // A target may equal the marker, as the first one of byte 0xee does. It must come out as it
      // is and not be expanded again.
      for (int j = 0; j < 2 + b % 20; ++j) targets_.push_back(static_cast<std::uint8_t>(b + 7 * j));
      // A slot repeats the first targets of its byte, up to kSlot of them; a shorter list leaves
      // zeros behind it.
      for (std::size_t j = 0; j < Expansion::kSlot && j < 2u + b % 20; ++j) {
        slots_[b][j] = targets_[start_[b] + j];
      }
    }
    // Closes the list of byte 255, so that start_[b + 1] is a valid end for every byte.
    start_[256] = static_cast<std::uint32_t>(targets_.size());
  }
  Expansion expansion() const { return {targets_.data(), start_.data(), slots_.data(), kMarker}; }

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
      // Other places get 0 to 0xed, so the marker stands only where a mark asks for it.
      mapped[i] = marks[i] ? kMarker : static_cast<std::uint8_t>(random() % kMarker);
    }
    // This must come before mapped grows: Expected walks all of mapped and would otherwise read
    // past the end of in.
    const auto expected = Expected(mapped, in);
    mapped.resize(mapped.size() + 64);  // readable past the end
    // The kernel may write over the slack behind its result, but the 64 bytes after that must keep
    // 0xAA.
    std::vector<std::uint8_t> out(expected.size() + kExpandSlack + 64, 0xAA);
    const std::size_t written =
        GetParam().expand(expansion(), mapped.data(), in.data(), marks.size(), out.data());
    // A wrong length leaves Check here, before written is used to step through out.
    ASSERT_EQ(written, expected.size()) << what;
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << what;
    ASSERT_TRUE(std::all_of(out.begin() + written + kExpandSlack, out.end(),
                            [](auto b) { return b == 0xAA; }))
        << "wrote past the slack: " << what;
  }

  std::vector<std::uint8_t> targets_;
  std::array<std::uint32_t, 257> start_{};
  std::array<std::uint8_t[Expansion::kSlot], 256> slots_{};
};

TEST_P(ExpandKernels, OneMarkAtEveryPlaceOfTwoVectorsAndTheTail) {
  // Lengths just below, at and above 32 and 64, then two full 64-byte vectors, alone and with a
  // tail of 12.
  for (std::size_t n : {1u, 31u, 32u, 33u, 63u, 64u, 65u, 128u, 140u}) {
    for (std::size_t at = 0; at < n; ++at) {
      std::vector<std::uint8_t> marks(n, 0);
      marks[at] = 1;
      Check(marks, "length " + std::to_string(n) + " mark at " + std::to_string(at));
    }
  }
}

TEST_P(ExpandKernels, RunsOfMarksAndSharesFromNoneToAll) {
  for (std::size_t first = 0; first < 70; ++first) {
    for (std::size_t run : {2u, 5u, 31u, 32u, 33u, 64u, 65u}) {
      std::vector<std::uint8_t> marks(200, 0);
      // The last run ends before 134 (69 + 65), so at least 66 unmarked bytes follow every run.
      for (std::size_t i = first; i < first + run && i < marks.size(); ++i) marks[i] = 1;
      Check(marks, "run of " + std::to_string(run) + " from " + std::to_string(first));
    }
  }
  std::mt19937 random(3);
  for (int perMille : {0, 10, 23, 86, 250, 500, 900, 1000}) {
    std::vector<std::uint8_t> marks(20000);
    // The remainder is 0 to 999, so a share of 0 marks nothing and 1000 marks every byte.
    for (auto& m : marks) m = static_cast<int>(random() % 1000) < perMille;
    Check(marks, "share " + std::to_string(perMille) + " per mille");
  }
}

// The kernel's name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, ExpandKernels,
                         testing::ValuesIn(AllMapKernels().begin(), AllMapKernels().end()),
                         [](const testing::TestParamInfo<MapKernel>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sorvel
