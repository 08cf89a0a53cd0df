// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Charsets.h"
#include "GuessTestTables.h"
#include "guess/AutoChoice.h"
#include "guess/CaseFold.h"
#include "guess/TableGuess.h"

namespace sorvel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class CaseAndChainTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { tables_ = new ReadyTables; }
  static void TearDownTestSuite() { delete tables_; }
  static ReadyTables* tables_;
};
ReadyTables* CaseAndChainTest::tables_ = nullptr;

// Text in capitals: a pair of tables that turns capitals into small letters
// (the ISO-8859-5 table twice, which also makes Ё an Ѓ) reads better, but a
// change of case is no reason to take a chain; the text stays as it is, and
// --auto never writes it in small letters.
TEST_F(CaseAndChainTest, CapitalsAreNotLoweredByAChain) {
  const struct {
    const char* text;
    const char* charset;
    const char* table;
  } cases[] = {
      {"ВНИМАНИЕ! ВСЕМ СОТРУДНИКАМ ЯВИТЬСЯ НА СОБРАНИЕ В 10:00", "CP1251", "-"},
      {"ВСЁ ГОТОВО К ОТПРАВКЕ, ЖДЁМ ПОДТВЕРЖДЕНИЯ", "CP1251", "-"},
      {"ВНИМАНИЕ! ВСЕМ СОТРУДНИКАМ ЯВИТЬСЯ НА СОБРАНИЕ В 10:00", "KOI8-R", "koi8-r_to_cp1251"},
      {"ЗАЯВЛЕНИЕ О ПРИЁМЕ НА РАБОТУ С ПЕРВОГО ИЮНЯ", "ISO-8859-5", "iso-8859-5_to_cp1251"},
  };
  const TableChains chains(tables_->named());
  for (const auto& c : cases) {
    const std::string input = EncodeAs(c.text, c.charset);
    const auto ranked = GuessTables(Bytes(input), chains, 2);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].names.front(), c.table) << c.text;
    EXPECT_EQ(chains.Result(ranked[0].tables, Bytes(input)), EncodeAs(c.text, "CP1251")) << c.text;
    const AutoChoice choice = ChooseAutomatically(Bytes(input), true, ranked);
    ASSERT_TRUE(choice.guess.has_value()) << c.text << ": " << choice.refusal;
    EXPECT_EQ(ranked[*choice.guess].names.front(), c.table) << c.text;
  }
}

// The chains that still come first: a text that went once through a wrong
// table, in capitals or not.
TEST_F(CaseAndChainTest, AChainThatReadsClearlyBetterStillComesFirst) {
  const TableChains chains(tables_->named());
  for (const char* text : {"Широкая электрификация южных губерний даст мощный толчок подъёму",
                           "ШИРОКАЯ ЭЛЕКТРИФИКАЦИЯ ЮЖНЫХ ГУБЕРНИЙ ДАСТ МОЩНЫЙ ТОЛЧОК ПОДЪЁМУ"}) {
    const std::string garbled =
        chains.Result({3}, Bytes(EncodeAs(text, "KOI8-R")));  // iso-8859-5_to_cp1251
    const auto ranked = GuessTables(Bytes(garbled), chains, 2);
    EXPECT_EQ(ranked[0].names.front(), "cp1251_to_iso-8859-5,koi8-r_to_cp1251") << text;
    EXPECT_EQ(chains.Result(ranked[0].tables, Bytes(garbled)), EncodeAs(text, "CP1251"));
  }
}

Guess Reading(std::size_t links, double score, double caseless) {
  Guess guess;
  guess.names = {links == 2 ? "a,b" : "a"};
  guess.tables = Chain(links, 0);
  guess.chains = {guess.tables};
  guess.score = score;
  guess.caselessScore = caseless;
  return guess;
}

// How far one reading leads another: a longer chain has to lead both as its
// letters stand and whatever their case, so against it the better of the two
// counts, against a shorter one the worse; one that differs only in case
// counts as the first.
TEST(Lead, WeighsCaseAgainstLongerChains) {
  const struct {
    const char* what;
    Guess first, other;
    double lead;
  } cases[] = {
      {"single over a lowering chain", Reading(1, 100, 200), Reading(2, 150, 150), 50},
      {"single over a better chain", Reading(1, 100, 100), Reading(2, 150, 170), -50},
      {"chain over a single", Reading(2, 150, 170), Reading(1, 100, 100), 50},
      {"chain over a single that is better caseless", Reading(2, 150, 150), Reading(1, 100, 200),
       -50},
      {"two singles", Reading(1, 100, 300), Reading(1, 90, 0), 10},
  };
  for (const auto& c : cases) {
    const auto lead = Lead(c.first, c.other);
    ASSERT_TRUE(lead.has_value()) << c.what;
    EXPECT_DOUBLE_EQ(*lead, c.lead) << c.what;
  }
  Guess variant = Reading(2, 150, 92);
  variant.caseVariantOfFirst = true;
  EXPECT_FALSE(Lead(Reading(1, 100, 100), variant).has_value());
}

TEST(CaseFold, SmallLettersOfWindows1251) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"ВСЁ ГОТОВО, Ґанок, Їжак, Єва, Іван", "всё готово, ґанок, їжак, єва, іван", true},
      {"Abc XYZ 10:00", "aBC xyz 10:00", true},
      {"ЂЃЉЊЌЋЏЎЈЅ", "ђѓљњќћџўјѕ", true},
      {"ВСЁ", "всЃ", false},
      {"10:00", "10:01", false},
      {"дом", "домa", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameButForCase(EncodeAs(c.a, "CP1251"), EncodeAs(c.b, "CP1251")), c.same) << c.a;
  }
}

}  // namespace
}  // namespace sorvel
