/*
 * Checks recoding through a substitution table against ScanWholeTable, the plain reference. Random
 * pairs fill a table, a random text goes through StreamRecoder in blocks of several sizes, and the
 * joined output must equal the reference for each size. A second test pins the largest expansion
 * ByteMap reports, including that of an empty table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "ByteMap.h"
#include "TableBuilder.h"

namespace sorvel {
namespace {

using Pairs = std::vector<std::pair<unsigned char, unsigned char>>;

// One recoder takes all the blocks of a text, so whatever it carries from one Feed to the next is
// tested too. substr shortens the last piece: 10 bytes in blocks of 7 go in as 7 and 3.
std::string MapThrough(const SubstitutionTable& table, const std::string& text, std::size_t block) {
  StreamRecoder recoder(table);
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += block) {
    const std::string_view piece = std::string_view(text).substr(at, block);
    recoder.Feed({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, out);
  }
  return out;
}

std::string RandomText(std::mt19937& random, std::size_t size) {
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

// Random tables of every shape: 1:1, a few expanding sources, most expanding,
// every byte value produced (no marker left), duplicates and self-maps.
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
      // Half of the permutation rounds (4, 12, 20 and so on) get one pair more, which may also
      // repeat a pair already there.
      if (round % 8 == 4) pairs.emplace_back(random() % 256, random() % 256);  // one expands
    } else {
      // Shape 1 has 0 to 7 entries, so the table may be empty. Shape 2 puts 200 to 599 entries on
      // at most 40 sources, at least five for each on average.
      const int entries = shape == 1 ? random() % 8 : shape == 2 ? 200 + random() % 400 : 300;
      const int sources = shape == 3 ? 256 : 1 + random() % 40;
      for (int i = 0; i < entries; ++i) pairs.emplace_back(random() % sources, random() % 256);
    }
    FillTable(*table, pairs);
    std::string text = RandomText(random, 1 + random() % 3000);
    for (char& c : text) {
      if (c == '\x1a' && random() % 4) c = 'z';  // keep most texts going past a 26
    }
    const std::string expected = ScanWholeTable(*table, text);
    // The text has at least one byte, so the last block size is never 0, which would keep the loop
    // in MapThrough from ending.
    for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{64}, text.size()}) {
      ASSERT_EQ(MapThrough(*table, text, block), expected)
          << "round " << round << " shape " << shape << " block " << block;
    }
  }
}

TEST(ByteMap, MaxExpansionCountsTheMostEntriesOfOneSource) {
  auto table = std::make_unique<SubstitutionTable>();
  FillTable(*table, {{'a', '1'}, {'b', '2'}, {'a', '3'}, {'a', '4'}});
  EXPECT_EQ(ByteMap(*table).MaxExpansion(), 3u);
  // With no entries a byte still gives one byte, so the largest expansion is 1 and not 0.
  FillTable(*table, {});
  EXPECT_EQ(ByteMap(*table).MaxExpansion(), 1u);
  EXPECT_TRUE(ByteMap(*table).IsOneToOne());
}

}  // namespace
}  // namespace sorvel
