// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "AutoRefusals.h"
#include "Charsets.h"
#include "GuessTestTables.h"
#include "TableBuilder.h"
#include "guess/AutoChoice.h"
#include "guess/CharModel.h"
#include "guess/ModelBlob.h"

namespace sorvel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool Named(const Guess& guess, const std::string& name) {
  return std::find(guess.names.begin(), guess.names.end(), name) != guess.names.end();
}

const char* const kRussian = "Съешь же ещё этих мягких французских булок, да выпей чаю.";

class TableGuessTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { tables_ = new ReadyTables; }
  static void TearDownTestSuite() { delete tables_; }
  static std::string ResultOf(const Guess& guess, const std::string& input) {
    return TableChains(tables_->named()).Result(guess.tables, Bytes(input));
  }
  static ReadyTables* tables_;
};
ReadyTables* TableGuessTest::tables_ = nullptr;

// Every encoding of the same short text comes back first as the Windows-1251
// text; KOI8-R and KOI8-U agree on Russian letters and are shown as one.
TEST_F(TableGuessTest, RanksTheRightTableFirstForEachEncoding) {
  const std::string text = EncodeAs(kRussian, "CP1251");
  const struct {
    const char* charset;
    const char* table;
  } cases[] = {{"CP1251", "-"},
               {"KOI8-R", "koi8-r_to_cp1251"},
               {"KOI8-U", "koi8-u_to_cp1251"},
               {"CP866", "cp866_to_cp1251"},
               {"ISO-8859-5", "iso-8859-5_to_cp1251"},
               {"MACCYRILLIC", "mac-cyrillic_to_cp1251"}};
  for (const auto& c : cases) {
    const std::string input = EncodeAs(kRussian, c.charset);
    const auto ranked = GuessTables(Bytes(input), tables_->named(), 1);
    ASSERT_GE(ranked.size(), 2u);
    EXPECT_EQ(ResultOf(ranked[0], input), text) << c.charset;
    EXPECT_TRUE(Named(ranked[0], c.table)) << c.charset;
    EXPECT_GT(ranked[0].score, ranked[1].score) << c.charset;
  }
  const std::string koiInput = EncodeAs(kRussian, "KOI8-R");
  const auto koi = GuessTables(Bytes(koiInput), tables_->named(), 1);
  EXPECT_TRUE(Named(koi[0], "koi8-r_to_cp1251") && Named(koi[0], "koi8-u_to_cp1251"));
  // No result is shown twice.
  for (std::size_t i = 0; i < koi.size(); ++i) {
    for (std::size_t j = i + 1; j < koi.size(); ++j) {
      EXPECT_NE(ResultOf(koi[i], koiInput), ResultOf(koi[j], koiInput));
    }
  }
}

// Mac Cyrillic and Windows-1251 share their small letters, so the readings
// differ in the capitals alone ("Деньги" against "Ченьги"): how words start
// tells them apart.
TEST_F(TableGuessTest, TellsMacCapitalsByHowWordsStart) {
  for (const char* words : {"Деньги", "Девственность излечима. Д"}) {
    const std::string input = EncodeAs(words, "MACCYRILLIC");
    const auto ranked = GuessTables(Bytes(input), tables_->named(), 1);
    EXPECT_EQ(ResultOf(ranked[0], input), EncodeAs(words, "CP1251")) << words;
    EXPECT_TRUE(Named(ranked[0], "mac-cyrillic_to_cp1251")) << words;
  }
}

// KOI8-R bytes that were run through the ISO-8859-5 table once: only a pair
// of tables undoes it, so depth 1 cannot and depth 2 does.
TEST_F(TableGuessTest, DepthTwoUndoesATextRunThroughAWrongTable) {
  const std::string text = EncodeAs(kRussian, "CP1251");
  std::string garbled =
      ScanWholeTable(tables_->get("iso-8859-5_to_cp1251"), EncodeAs(kRussian, "KOI8-R"));
  const auto single = GuessTables(Bytes(garbled), tables_->named(), 1);
  EXPECT_NE(ResultOf(single[0], garbled), text);
  for (const Guess& guess : single) EXPECT_LE(guess.tables.size(), 1u);
  const auto pairs = GuessTables(Bytes(garbled), tables_->named(), 2);
  EXPECT_EQ(ResultOf(pairs[0], garbled), text);
  EXPECT_TRUE(Named(pairs[0], "cp1251_to_iso-8859-5,koi8-r_to_cp1251"));
  EXPECT_EQ(pairs[0].tables.size(), 2u);
}

// Tables that give the same result on the bytes read are one candidate, with
// every name, the likelier chains first, whatever they make of other bytes.
TEST_F(TableGuessTest, MergesWhatIsTheSameOnTheBytesRead) {
  const std::string lower = EncodeAs("привет всем", "CP1251");  // no capital, no "я": Mac agrees
  for (const int depth : {1, 2}) {
    const auto ranked = GuessTables(Bytes(lower), tables_->named(), depth);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].names.front(), "-") << depth;
    EXPECT_TRUE(Named(ranked[0], "mac-cyrillic_to_cp1251")) << depth;
    EXPECT_EQ(ranked[0].names.size(), ranked[0].chains.size());
    for (std::size_t i = 1; i < ranked[0].chains.size(); ++i) {
      EXPECT_LE(ranked[0].chains[i - 1].size(), ranked[0].chains[i].size()) << depth;
    }
    // A table back out of Windows-1251 that gives the same comes after those into it.
    const auto name = [&](const char* n) {
      return std::find(ranked[0].names.begin(), ranked[0].names.end(), n);
    };
    ASSERT_NE(name("cp1251_to_mac-cyrillic"), ranked[0].names.end()) << depth;
    EXPECT_LT(name("mac-cyrillic_to_cp1251"), name("cp1251_to_mac-cyrillic")) << depth;
    if (depth == 2) {
      EXPECT_TRUE(Named(ranked[0], "cp1251_to_koi8-r,koi8-r_to_cp1251"));
    }
  }
}

// Windows-1251 text converted once with a table that did not fit it: the
// table back out of Windows-1251 pays for the rarer story, and still wins
// where the text reads clearly better through it.
TEST_F(TableGuessTest, UndoesAWrongConversionThatReadsClearlyBetter) {
  const std::string text = EncodeAs(kRussian, "CP1251");
  const TableChains chains(tables_->named());
  for (const char* set : {"koi8-r", "cp866", "iso-8859-5", "mac-cyrillic"}) {
    const std::string wrong = std::string(set) + "_to_cp1251";
    const auto at = std::find_if(tables_->named().begin(), tables_->named().end(),
                                 [&](const NamedTable& t) { return t.name == wrong; });
    const std::string input =
        chains.Result({std::size_t(at - tables_->named().begin())}, Bytes(text));
    const auto ranked = GuessTables(Bytes(input), tables_->named(), 1);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].names.front(), "cp1251_to_" + std::string(set)) << set;
    EXPECT_EQ(ranked[0].score, ranked[0].text.bits - kRepairTablePenaltyBits) << set;
    const AutoChoice choice = ChooseAutomatically(ranked);
    ASSERT_TRUE(choice.guess.has_value()) << set << ": " << choice.refusal;
    EXPECT_EQ(ResultOf(ranked[*choice.guess], input), text) << set;
  }
}

TEST_F(TableGuessTest, AutoTakesAClearWinner) {
  const auto ranked = GuessTables(Bytes(EncodeAs(kRussian, "CP866")), tables_->named(), 1);
  const AutoChoice choice = ChooseAutomatically(ranked);
  ASSERT_TRUE(choice.guess.has_value()) << choice.refusal;
  EXPECT_TRUE(Named(ranked[*choice.guess], "cp866_to_cp1251"));
}

// The refusals of --auto, as the tool's test also runs them.
TEST_F(TableGuessTest, AutoRefusesWhatIsNotClearlyCyrillic) {
  for (const AutoRefusal& c : AutoRefusals()) {
    const auto ranked = GuessTables(Bytes(c.input), tables_->named(), c.depth);
    const AutoChoice choice = ChooseAutomatically(Bytes(c.input), true, ranked);
    EXPECT_FALSE(choice.guess.has_value()) << c.what;
    EXPECT_FALSE(choice.refusal.empty()) << c.what;
    EXPECT_EQ(choice.refusal, c.reason) << c.what;
  }
}

// Two readings that both pass as Cyrillic prose: the better is taken only when
// it leads the second by the margin, as they stand or both read as following
// a sentence's end.
TEST(AutoChoice, TakesTheBestOnlyByTheMargin) {
  const auto reading = [](const char* name, double score, double afterSentence) {
    Guess guess;
    guess.names = {name};
    guess.score = score;
    guess.scoreAfterSentence = afterSentence;
    guess.text.bytes = 100;
    guess.text.bits = 4.0 * 100;
    guess.text.cyrillicBits = 4.0 * 100;
    guess.text.cyrillicLetters = 80;
    guess.text.latinLetters = 0;
    return guess;
  };
  const double best = 400;
  const double below = kAutoMinMarginBits - 0.25;
  const double above = kAutoMinMarginBits + 0.25;
  const struct {
    double lead;
    double leadAfterSentence;
    bool taken;
  } cases[] = {
      {below, below, false}, {above, below, true}, {below, above, true}, {above, -above, true}};
  for (const auto& c : cases) {
    const AutoChoice choice =
        ChooseAutomatically({reading("a", best, best + 3),
                             reading("b", best - c.lead, best + 3 - c.leadAfterSentence)});
    EXPECT_EQ(choice.guess.has_value(), c.taken) << c.lead << " " << c.leadAfterSentence;
    if (c.taken) {
      EXPECT_EQ(*choice.guess, 0u);
      EXPECT_EQ(choice.refusal, "");
    } else {
      EXPECT_EQ(choice.refusal, "\"a\" and \"b\" read about equally well");
    }
  }
}

TEST(CharModel, ScoresProseAboveItsGarbledForms) {
  const CharModel& model = CharModel::Embedded();
  const TextScore prose = model.Score(Bytes(EncodeAs(kRussian, "CP1251")));
  EXPECT_GT(prose.bits, 3.0 * static_cast<double>(prose.bytes));
  EXPECT_EQ(prose.language, "ru");
  EXPECT_EQ(prose.latinLetters, 0u);
  EXPECT_EQ(prose.cyrillicLetters, 46u);
  EXPECT_EQ(prose.foreignLetters, 0u);
  ASSERT_TRUE(prose.cyrillicBits.has_value());
  EXPECT_GT(*prose.cyrillicBits, 3.0 * static_cast<double>(prose.cyrillicLetters));
  // (Mac Cyrillic is left out: its small letters are those of Windows-1251.)
  for (const char* charset : {"KOI8-R", "CP866", "ISO-8859-5"}) {
    EXPECT_LT(model.Score(Bytes(EncodeAs(kRussian, charset))).bits, prose.bits / 2) << charset;
  }
  const TextScore ukrainian =
      model.Score(Bytes(EncodeAs("Їжак з'їв ґудзик і поїхав додому", "CP1251")));
  EXPECT_EQ(ukrainian.language, "uk");
}

TEST(CharModel, RefusesWhatIsNotAModel) {
  const auto blob = EmbeddedModelBlob();
  const std::vector<std::uint8_t> good(blob.begin(), blob.end());
  EXPECT_NO_THROW(CharModel{good});
  auto wrongMagic = good;
  wrongMagic[3] = '9';
  std::vector<std::uint8_t> truncated(blob.begin(), blob.end() - 1);
  auto symbolOutOfRange = good;
  symbolOutOfRange[12 + 0xE0] = 0xFF;
  auto noLanguage = good;
  noLanguage[5] = 0;
  auto smallLetterOutOfRange = good;
  smallLetterOutOfRange[12 + 512 + good[4]] = 0xFF;  // of the first symbol
  for (const std::vector<std::uint8_t>* bad :
       {&wrongMagic, &truncated, &symbolOutOfRange, &noLanguage, &smallLetterOutOfRange}) {
    EXPECT_THROW(CharModel{*bad}, std::invalid_argument);
  }
}

}  // namespace
}  // namespace sorvel
