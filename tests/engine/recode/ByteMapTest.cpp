// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "StringSink.h"
#include "TableBuilder.h"
#include "io/ByteSource.h"
#include "recode/ByteMap.h"
#include "recode/Conversion.h"
#include "recode/StreamMapper.h"

namespace sorvel {
namespace {

using Pairs = std::vector<std::pair<unsigned char, unsigned char>>;

// One mapper takes all the pieces in order, so whatever it keeps from one Feed to the next is
// tested too. A block of 0 would never advance; ten bytes with a block of 7 go in as pieces of 7
// and 3.
std::string MapThrough(const SubstitutionTable& table, const std::string& text, std::size_t block) {
  StreamMapper mapper(table);
  StringSink sink;
  // The loop goes on after a piece that holds a byte 26, so the mapper must write nothing for the
  // pieces that follow.
  for (std::size_t at = 0; at < text.size(); at += block) {
    std::string piece = text.substr(at, block);
    mapper.Feed({reinterpret_cast<std::uint8_t*>(piece.data()), piece.size()}, sink);
  }
  return sink.text;
}

std::string RandomText(std::mt19937& random, std::size_t size) {
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

// Random tables of every shape: 1:1, a few expanding sources, most expanding,
// duplicates and self-maps, and permutations where one byte expands, so the
// only value free for the marker is that byte's own first target.
TEST(ByteMap, GivesWhatTheWholeTableScanGives) {
  std::mt19937 random(2026);
  auto table = std::make_unique<SubstitutionTable>();
  for (int round = 0; round < 300; ++round) {
    Pairs pairs;
    const int shape = round % 4;
    if (shape == 0) {  // a permutation: 1:1, every value produced
      std::vector<unsigned char> perm(256);
      std::iota(perm.begin(), perm.end(), 0);
      std::shuffle(perm.begin(), perm.end(), random);
      for (int b = 0; b < 256; ++b) pairs.emplace_back(b, perm[b]);
      // The extra pair comes after the 256 of the permutation, so it adds a second target to one
      // byte: round 4 gets it, round 0 does not.
      if (round % 8 == 4) pairs.emplace_back(random() % 256, random() % 256);  // one expands
    } else {
      // Shape 1 has 0 to 7 entries, and none at all leaves a plain copy. Shape 2 puts 200 to 599
      // entries on at most 40 sources, an average of five or more each. Shape 3 puts 300 on 256
      // possible sources, so at least one source has two.
      const int entries = shape == 1 ? random() % 8 : shape == 2 ? 200 + random() % 400 : 300;
      const int sources = shape == 3 ? 256 : 1 + random() % 40;
      for (int i = 0; i < entries; ++i) pairs.emplace_back(random() % sources, random() % 256);
    }
    FillTable(*table, pairs);
    // At least one byte, because text.size() also serves as a block size below and must not be 0.
    std::string text = RandomText(random, 1 + random() % 3000);
    for (char& c : text) {
      if (c == '\x1a' && random() % 4) c = 'z';  // keep most texts going past a 26
    }
    const std::string expected = ScanWholeTable(*table, text);
    for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{64}, text.size()}) {
      ASSERT_EQ(MapThrough(*table, text, block), expected)
          << "round " << round << " shape " << shape << " block " << block;
    }
  }
}

// Long texts through tables that expand a share of the bytes, with a byte 26
// at the edges of the pieces the expanding path works in (16 KiB), or none.
struct ExpandingCase {
  const char* name;
  int expandingPerMille;
  int targetsPerByte;  // of the expanding bytes 0xc0-0xdf
  std::size_t endAt;   // where a byte 26 stands; npos: nowhere
};

class ExpandingTable : public testing::TestWithParam<ExpandingCase> {};

TEST_P(ExpandingTable, GivesWhatTheWholeTableScanGives) {
  const ExpandingCase& c = GetParam();
  Pairs pairs;
  for (int b = 0x80; b < 0x100; ++b) pairs.emplace_back(b, b ^ 0x20);  // an upper half that moves
  for (int b = 0xc0; b < 0xe0; ++b) {
    // j starts at 1 because the loop above already gave each byte its first target. With two
    // targets 0xc0 becomes 0xe0 and then 'l', as (192 + 1) % 26 is 11.
    for (int j = 1; j < c.targetsPerByte; ++j) pairs.emplace_back(b, 'a' + (b + j) % 26);
  }
  auto table = std::make_unique<SubstitutionTable>();
  FillTable(*table, pairs);
  std::mt19937 random(c.expandingPerMille);
  std::string text(70000, '\0');
  for (char& ch : text) {
    const bool expands = static_cast<int>(random() % 1000) < c.expandingPerMille;
    // The sum for a byte that does not expand can pass 255 and wraps in the cast: 0x50 + 0xe0 is
    // 0x130 and gives 0x30. Such bytes lie in 0x00-0x5f or 0xe0-0xff, outside the expanding range.
    ch =
        static_cast<char>(expands ? 0xc0 + random() % 32 : random() % 0x60 + (random() % 2) * 0xe0);
    if (ch == '\x1a' || (!expands && (ch & 0xe0) == 0xc0)) ch = 'q';
  }
  if (c.endAt != std::string::npos) text[c.endAt] = '\x1a';
  const std::string expected = ScanWholeTable(*table, text);
  for (std::size_t block : {std::size_t{1000}, std::size_t{16384}, text.size()}) {
    ASSERT_EQ(MapThrough(*table, text, block), expected) << "block " << block;
  }
}

// The 70000 bytes make four whole pieces of 16384 and part of a fifth. Offset 40001 lies in the
// third, which starts at 32768; 65536 is the first byte of the fifth and 69999 the last of the
// text.
INSTANTIATE_TEST_SUITE_P(
    Shares, ExpandingTable,
    testing::Values(ExpandingCase{"None", 0, 2, std::string::npos},
                    ExpandingCase{"OnePerCent", 10, 2, std::string::npos},
                    ExpandingCase{"CapitalsOfOrdinaryText", 23, 2, std::string::npos},
                    ExpandingCase{"EveryTwelfthLineInCapitals", 86, 2, std::string::npos},
                    ExpandingCase{"Half", 500, 2, std::string::npos},
                    ExpandingCase{"All", 1000, 2, std::string::npos},
                    ExpandingCase{"SixteenTargets", 86, 16, std::string::npos},
                    ExpandingCase{"SeventeenTargets", 86, 17, std::string::npos},
                    ExpandingCase{"FortyTargets", 300, 40, std::string::npos},
                    ExpandingCase{"EndFirst", 86, 2, 0},
                    ExpandingCase{"EndLastOfAPiece", 86, 2, 16383},
                    ExpandingCase{"EndFirstOfAPiece", 86, 2, 16384},
                    ExpandingCase{"EndInThirdPiece", 500, 3, 40001},
                    ExpandingCase{"EndInThirdPieceOfPairs", 500, 2, 40001},
                    ExpandingCase{"EndAfterManyPairs", 86, 2, 65536},
                    ExpandingCase{"EndLast", 23, 2, 69999}),
    [](const testing::TestParamInfo<ExpandingCase>& info) { return info.param.name; });

// Every kernel through the byte map itself, on a text whose share of
// expanding bytes changes from one 16 KiB piece to the next, so that each way
// of expanding follows each other; a byte 26 in a piece of each, or none.
struct PathCase {
  const char* name;
  // Must not be empty, as its size is a divisor, and needs a number above 1, or there would be no
  // expanding byte to draw. {1, 2} gives 0x80 one target, 0x81 two and 0x82 one again.
  std::vector<int> targets;  // of bytes 0x80, 0x81, ...: their number, taken in turn
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ExpandingPaths : public testing::TestWithParam<PathCase> {};

TEST_P(ExpandingPaths, EveryKernelGivesWhatTheWholeTableScanGives) {
  Pairs pairs;
  std::vector<bool> expands(256, false);
  for (int b = 0x80; b < 0x100; ++b) {
    const int count = GetParam().targets[(b - 0x80) % GetParam().targets.size()];
    // The targets of one byte differ, as j * 13 stays far below 256: 0x81 gives 0x87 and then
    // 0x94. Byte 0x96 has 26 as its first target, and only a 26 in the input may end the mapping,
    // not one in the output.
    for (int j = 0; j < count; ++j) pairs.emplace_back(b, (b * 7 + j * 13) % 256);
    expands[b] = count > 1;
  }
  auto table = std::make_unique<SubstitutionTable>();
  FillTable(*table, pairs);
  std::vector<unsigned char> expanding, single;
  // Byte 26 is drawn as 'q', so the text has none until one is placed below. Neither has an entry,
  // so both count as single.
  for (int b = 0; b < 256; ++b) (expands[b] ? expanding : single).push_back(b == 26 ? 'q' : b);
  std::mt19937 random(17);
  std::string text;
  for (int perMille : {0, 500, 3, 1000, 20, 40, 0, 90}) {
    for (int i = 0; i < 16384; ++i) {
      const auto& from = static_cast<int>(random() % 1000) < perMille ? expanding : single;
      text += static_cast<char>(from[random() % from.size()]);
    }
  }
  for (std::size_t end : {std::string::npos, std::size_t{16384 + 999}, std::size_t{3 * 16384 + 5},
                          std::size_t{4 * 16384}, std::size_t{5 * 16384 - 1}, text.size() - 1}) {
    std::string input = text;
    if (end != std::string::npos) input[end] = '\x1a';
    const std::string expected = ScanWholeTable(*table, input);
    for (const MapKernel& kernel : AllMapKernels()) {
      if (!kernel.supported()) continue;
      const ByteMap map(*table, kernel);
      // MapUntil gets only a pointer to the output, so the buffer must have the room that
      // OutputBound gives for this input.
      std::vector<std::uint8_t> out(map.OutputBound(input.size()));
      const ByteMap::Mapped done = map.MapUntil(
          {reinterpret_cast<const std::uint8_t*>(input.data()), input.size()}, out.data(), 26);
      // The count stops short of the byte 26 itself. npos is the largest size_t, so without an end
      // the smaller value is the whole input.
      EXPECT_EQ(done.read, std::min(end, input.size())) << kernel.name << ", end at " << end;
      ASSERT_EQ(std::string(out.begin(), out.begin() + done.written), expected)
          << kernel.name << ", end at " << end;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ExpandingPaths,
    testing::Values(PathCase{"TwoTargetsEach", {1, 2}}, PathCase{"OneToThree", {2, 1, 3, 2}},
                    PathCase{"ThreeTargetsEach", {3, 1}}, PathCase{"UpToFour", {2, 4, 1, 3}}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// A conversion over several read blocks (1 MiB) and output blocks, 1:1 and
// expanding, with the byte 26 in the third block, whose offset it reports.
TEST(Conversion, GivesWhatTheWholeTableScanGivesOverManyBlocks) {
  std::mt19937 random(11);
  std::string text(3 * (1 << 20) + 12345, '\0');
  for (char& ch : text) {
    ch = static_cast<char>(random());
    if (ch == '\x1a') ch = 'z';
  }
  auto table = std::make_unique<SubstitutionTable>();
  for (const Pairs& pairs : {Pairs{{0xe1, 0xc1}, {0x7a, 0x5a}}, Pairs{{0xe1, 'x'}, {0xe1, 'y'}},
                             Pairs{{0x41, 'a'}, {0x41, 'b'}, {0x41, 'c'}, {0x41, 'd'}}}) {
    FillTable(*table, pairs);
    // An end of text.size() stands for a text without a byte 26, which the checks below tell by
    // comparing with that size.
    for (std::size_t end : {text.size(), std::size_t{2 * (1 << 20) + 777}}) {
      std::string input = text;
      if (end < input.size()) input[end] = '\x1a';
      MemorySource source({reinterpret_cast<const std::uint8_t*>(input.data()), input.size()});
      StringSink sink;
      const std::optional<std::uint64_t> cut = Convert(source, sink, std::array{table.get()});
      ASSERT_EQ(sink.text, ScanWholeTable(*table, input)) << "end at " << end;
      // The offset counts input bytes, so it stays the same however much the table expands the
      // text before it.
      EXPECT_EQ(cut, end < text.size() ? std::optional<std::uint64_t>(end) : std::nullopt);
    }
  }
}

TEST(ByteMap, MaxExpansionCountsTheMostEntriesOfOneSource) {
  auto table = std::make_unique<SubstitutionTable>();
  FillTable(*table, {{'a', '1'}, {'b', '2'}, {'a', '3'}, {'a', '4'}});
  EXPECT_EQ(ByteMap(*table).MaxExpansion(), 3u);
  // Filling with no pairs must drop the earlier entries. Each byte then stays itself, which counts
  // as an expansion of 1, not 0, and as one to one.
  FillTable(*table, {});
  EXPECT_EQ(ByteMap(*table).MaxExpansion(), 1u);
  EXPECT_TRUE(ByteMap(*table).IsOneToOne());
}

}  // namespace
}  // namespace sorvel
