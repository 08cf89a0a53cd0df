// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "Charsets.h"
#include "GuessTestTables.h"
#include "TableBuilder.h"
#include "guess/AlikeChains.h"
#include "guess/AutoChoice.h"

namespace sorvel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

const char* const kRussian = "Широкая электрификация южных губерний даст мощный толчок подъёму. ";
const char* const kUkrainian = "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів! ";

std::string Repeated(const std::string& text, std::size_t size) {
  std::string out;
  while (out.size() < size) out += text;
  out.resize(size);
  return out;
}

class AlikeChainsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { tables_ = new ReadyTables; }
  static void TearDownTestSuite() { delete tables_; }
  static std::size_t Index(const char* name) {
    const auto& named = tables_->named();
    return static_cast<std::size_t>(
        std::find_if(named.begin(), named.end(),
                     [&](const NamedTable& t) { return t.name == name; }) -
        named.begin());
  }
  static ReadyTables* tables_;
};
ReadyTables* AlikeChainsTest::tables_ = nullptr;

// The first 64 KiB of a longer KOI8-R file, or of a Windows-1251 one at
// depth 2: tables that agree on those bytes are one candidate, and --auto
// takes it rather than refusing for a tie.
TEST_F(AlikeChainsTest, TablesThatAgreeOnWhatWasReadDoNotTie) {
  const struct {
    const char* charset;
    int depth;
    const char* first;
    const char* alike;
  } cases[] = {{"KOI8-R", 1, "koi8-r_to_cp1251", "koi8-u_to_cp1251"},
               {"KOI8-R", 2, "koi8-r_to_cp1251", "koi8-u_to_cp1251"},
               {"CP1251", 2, "-", "cp1251_to_koi8-r,koi8-r_to_cp1251"}};
  const TableChains chains(tables_->named());
  for (const auto& c : cases) {
    const std::string prefix = Repeated(EncodeAs(kRussian, c.charset), kGuessPrefixBytes);
    const auto ranked = GuessTables(Bytes(prefix), chains, c.depth);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].names.front(), c.first) << c.charset << c.depth;
    EXPECT_NE(std::find(ranked[0].names.begin(), ranked[0].names.end(), c.alike),
              ranked[0].names.end())
        << c.charset << c.depth;
    const AutoChoice choice = ChooseAutomatically(Bytes(prefix), false, ranked);
    EXPECT_EQ(choice.guess, std::optional<std::size_t>(0))
        << c.charset << c.depth << choice.refusal;
  }
}

// Where two tables differ: every byte whose image differs, by the tables'
// definition, and no other.
TEST_F(AlikeChainsTest, FindsTheBytesWhereChainsDiffer) {
  const TableChains chains(tables_->named());
  const std::vector<Chain> koi = {{Index("koi8-r_to_cp1251")}, {Index("koi8-u_to_cp1251")}};
  const auto differ = BytesWhereChainsDiffer(chains, koi);
  std::size_t count = 0;
  for (std::size_t b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const bool expected = b != 26 && ScanWholeTable(tables_->get("koi8-r_to_cp1251"), byte) !=
                                         ScanWholeTable(tables_->get("koi8-u_to_cp1251"), byte);
    EXPECT_EQ(differ[b], expected) << b;
    count += differ[b];
  }
  EXPECT_GE(count, 8u);  // at least і ї є ґ in both cases
  const auto same = BytesWhereChainsDiffer(chains, {{}, {}});
  EXPECT_TRUE(std::none_of(same.begin(), same.end(), [](bool d) { return d; }));
}

// The places of a stream around the bytes that differ, by their definition:
// each such byte with up to kAround bytes on either side, places that touch
// joined, a line end between the others; fed in blocks of any size alike.
std::string PlacesByDefinition(const std::string& stream, const std::array<bool, 256>& differ) {
  const std::string read = stream.substr(0, stream.find('\x1a'));
  std::vector<bool> kept(read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!differ[static_cast<unsigned char>(read[i])]) continue;
    const std::size_t from = i - std::min(i, DifferingPlaces::kAround);
    const std::size_t to = std::min(read.size(), i + DifferingPlaces::kAround + 1);
    for (std::size_t j = from; j < to; ++j) kept[j] = true;
  }
  std::string text;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!kept[i]) continue;
    if (!text.empty() && !kept[i - 1]) text += '\n';
    text += read[i];
  }
  return text;
}

TEST(DifferingPlaces, KeepsEachDifferingByteWithWhatIsAroundIt) {
  std::array<bool, 256> differ{};
  differ['#'] = differ['@'] = true;
  const std::string filler(100, '.');
  const struct {
    const char* what;
    std::string stream;
  } cases[] = {
      {"none", filler + filler},
      {"one in the middle", filler + "ab#cd" + filler},
      {"at the very start and end", "#" + filler + "@"},
      {"two close together", filler + "#" + std::string(40, '-') + "@" + filler},
      {"two far apart", filler + "#" + filler + "@" + filler},
      {"after a byte 26", filler + "\x1a" + "#" + filler},
  };
  for (const auto& c : cases) {
    for (const std::size_t block :
         {std::size_t{1}, std::size_t{7}, std::size_t{33}, c.stream.size()}) {
      DifferingPlaces places(differ);
      for (std::size_t at = 0; at < c.stream.size() && !places.Done(); at += block) {
        places.Feed(Bytes(c.stream.substr(at, block)));
      }
      EXPECT_EQ(places.Text(), PlacesByDefinition(c.stream, differ)) << c.what << ", " << block;
    }
  }
}

TEST(DifferingPlaces, StopsWhenItHasEnough) {
  std::array<bool, 256> differ{};
  differ['#'] = true;
  DifferingPlaces places(differ);
  const std::string stream = Repeated(std::string(100, '.') + "#", 4 * DifferingPlaces::kMaxBytes);
  places.Feed(Bytes(stream));
  EXPECT_TRUE(places.Done());
  EXPECT_LE(places.Text().size(), DifferingPlaces::kMaxBytes + 2 * DifferingPlaces::kAround + 2);
}

// Russian first, Ukrainian only further on: the places where KOI8-R and
// KOI8-U differ are Ukrainian words, and KOI8-U reads them; without such
// places the first in the fixed order stays.
TEST_F(AlikeChainsTest, TheRestOfTheInputDecides) {
  const TableChains chains(tables_->named());
  const std::vector<Chain> koi = {{Index("koi8-r_to_cp1251")}, {Index("koi8-u_to_cp1251")}};
  const auto differ = BytesWhereChainsDiffer(chains, koi);
  DifferingPlaces places(differ);
  places.Feed(Bytes(Repeated(EncodeAs(kRussian, "KOI8-U"), 1000) +
                    Repeated(EncodeAs(kUkrainian, "KOI8-U"), 1000)));
  EXPECT_FALSE(places.Text().empty());
  EXPECT_EQ(ChooseByPlaces(chains, koi, Bytes(places.Text())), 1u);
  EXPECT_EQ(ChooseByPlaces(chains, koi, {}), 0u);
}

}  // namespace
}  // namespace sorvel
