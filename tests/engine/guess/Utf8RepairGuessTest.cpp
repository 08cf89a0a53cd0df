// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Charsets.h"
#include "GuessTestTables.h"
#include "guess/AutoChoice.h"
#include "guess/Utf8Repairs.h"

namespace sorvel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

const char* const kRussian = "Съешь же ещё этих мягких французских булок, да выпей чаю.";
const char* const kUkrainian = "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!";

class Utf8RepairGuess : public testing::Test {
 protected:
  static void SetUpTestSuite() { tables_ = new ReadyTables; }
  static void TearDownTestSuite() { delete tables_; }
  static std::vector<Guess> Ranked(const std::string& input, bool whole = true) {
    std::vector<Guess> ranked = GuessTables(Bytes(input), tables_->named(), 1);
    AddUtf8Repairs(Bytes(input), whole, ranked);
    return ranked;
  }
  static ReadyTables* tables_;
};
ReadyTables* Utf8RepairGuess::tables_ = nullptr;

// UTF-8 text read in an 8-bit set and saved as UTF-8 again: its repair comes
// first, --auto takes it, and it gives the text back.
TEST_F(Utf8RepairGuess, RanksTheRepairFirstAndAutoTakesIt) {
  const struct {
    const char* text;
    const char* charset;
    const char* repair;
  } cases[] = {
      {kRussian, "CP1251", "utf-8:cp1251"},         {kUkrainian, "CP1251", "utf-8:cp1251"},
      {kRussian, "KOI8-R", "utf-8:koi8-r"},         {kUkrainian, "KOI8-R", "utf-8:koi8-r"},
      {kRussian, "CP866", "utf-8:cp866"},           {kRussian, "ISO-8859-1", "utf-8:latin-1"},
      {"Привет, друг!", "CP1252", "utf-8:latin-1"},
  };
  for (const auto& c : cases) {
    const std::string input = DecodeAs(c.text, c.charset);
    const std::vector<Guess> ranked = Ranked(input);
    ASSERT_FALSE(ranked.empty());
    const Guess& first = ranked.front();
    EXPECT_EQ(first.names, std::vector<std::string>{c.repair}) << c.charset;
    ASSERT_TRUE(first.repair) << c.charset;
    EXPECT_EQ(RepairedPrefix(Bytes(input), true, *first.repair), std::string(c.text));
    EXPECT_EQ(Utf8AsWindows1251(c.text), EncodeAs(c.text, "CP1251"));
    const AutoChoice choice = ChooseAutomatically(Bytes(input), true, ranked);
    EXPECT_EQ(choice.guess, std::optional<std::size_t>(0)) << c.charset << ": " << choice.refusal;
  }
}

// A table reads the misread text, which is longer than the repair's result:
// each of its bytes beyond that length counts for the repair, else a short
// text among Latin letters loses to a table that makes it Cyrillic.
TEST_F(Utf8RepairGuess, WeighsTheRepairOnTheInputsLength) {
  for (const char* text : {"лад, з -O а", "а nocache за", "t|db|dir|pag) Т"}) {
    const std::string input = DecodeAs(text, "CP1251");
    const std::vector<Guess> ranked = Ranked(input);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked.front().names, std::vector<std::string>{"utf-8:cp1251"}) << text;
    const std::string result = Utf8AsWindows1251(text);
    EXPECT_DOUBLE_EQ(ranked.front().score,
                     CharModel::Embedded().Score(Bytes(result)).bits +
                         8.0 * static_cast<double>(input.size() - result.size()))
        << text;
  }
}

// Valid UTF-8 text that no repair reads as Russian or Ukrainian stays "the
// input is UTF-8 text", whether a repair works on it or not.
TEST_F(Utf8RepairGuess, LeavesOtherUtf8TextAsUtf8Text) {
  const struct {
    const char* what;
    std::string input;
    bool repairable;
  } cases[] = {
      {"Russian UTF-8", kRussian, false},
      {"Ukrainian UTF-8", kUkrainian, false},
      {"a character the set lacks", DecodeAs(kRussian, "CP1251") + " ☺", false},
      {"French read as Latin-1", DecodeAs("Un été à la mer, déjà fini.", "ISO-8859-1"), true},
      {"emoji", "ok 😀 👍", false},
  };
  for (const auto& c : cases) {
    const std::vector<Guess> ranked = Ranked(c.input);
    const bool repaired =
        std::any_of(ranked.begin(), ranked.end(), [](const Guess& g) { return g.repair; });
    EXPECT_EQ(repaired, c.repairable) << c.what;
    const AutoChoice choice = ChooseAutomatically(Bytes(c.input), true, ranked);
    EXPECT_FALSE(choice.guess) << c.what;
    EXPECT_EQ(choice.refusal, "the input is UTF-8 text") << c.what;
  }
}

// Read in part, a character cut off at the end of what was read is no fault;
// of the whole input it is.
TEST_F(Utf8RepairGuess, TakesACharacterCutOffWhereTheInputGoesOn) {
  const std::string input = DecodeAs(kRussian, "KOI8-R");
  const std::string cut = input.substr(0, input.size() - 3);
  EXPECT_TRUE(RepairedPrefix(Bytes(cut), false, MisreadSet::kKoi8R));
  EXPECT_FALSE(RepairedPrefix(Bytes(cut), true, MisreadSet::kKoi8R));
  const std::string ascii = "plain ASCII text";
  EXPECT_FALSE(RepairedPrefix(Bytes(ascii), true, MisreadSet::kLatin1));
}

TEST(Utf8RepairNames, NameEachRepairAndOnlyThose) {
  for (const MisreadSet set : kMisreadSets) EXPECT_EQ(RepairNamed(RepairName(set)), set);
  EXPECT_EQ(RepairName(MisreadSet::kKoi8R), "utf-8:koi8-r");
  EXPECT_FALSE(RepairNamed("utf-8:koi8-u"));
  EXPECT_FALSE(RepairNamed("cp1251_to_utf-8"));
}

}  // namespace
}  // namespace sorvel
