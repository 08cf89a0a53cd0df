// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>

#include "InputChain.h"
#include "TempDir.h"

namespace sorvel::recode {
namespace {

// Reads the chain to its end, in blocks smaller than the inputs.
std::string ReadAll(InputChain& chain) {
  std::string text;
  // Two bytes cannot hold "abc", so that input takes more than one Read().
  std::array<std::uint8_t, 2> block{};
  // Only the first n bytes belong to this read; the rest of the block may be left from an earlier
  // one.
  for (std::size_t n; (n = chain.Read(block)) > 0;) text.append(block.begin(), block.begin() + n);
  return text;
}

TEST(InputChain, PlacesEveryStreamOffsetInItsInputAfterAnEmptyOne) {
  TempDir dir;
  WriteFileBytes("a", "abc");
  WriteFileBytes("empty", "");
  WriteFileBytes("b", "de");
  InputChain chain({"a", "empty", "b", "a"});
  EXPECT_EQ(ReadAll(chain), "abcdeabc");
  // Offset 3 follows the last byte of "abc" and must fall on the first byte of b, not on the empty
  // input between; 5 starts the second a, whose offsets count from 0 again.
  const std::pair<std::uint64_t, std::pair<const char*, std::uint64_t>> cases[] = {
      {0, {"a", 0}}, {2, {"a", 2}}, {3, {"b", 0}}, {4, {"b", 1}}, {5, {"a", 0}}, {7, {"a", 2}}};
  for (const auto& [offset, place] : cases) {
    const InputChain::Place found = chain.Locate(offset);
    EXPECT_EQ(found.input, place.first) << offset;
    EXPECT_EQ(found.offset, place.second) << offset;
  }
}

}  // namespace
}  // namespace sorvel::recode
