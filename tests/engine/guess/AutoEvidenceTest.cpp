// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "AutoConversions.h"
#include "Charsets.h"
#include "GuessTestTables.h"
#include "guess/AutoChoice.h"
#include "guess/CharModel.h"

namespace sorvel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Cyrillic words among Latin text, digits and signs are evidence enough: each
// input of the table is converted with its table, to its text.
TEST(AutoEvidence, TakesCyrillicWordsAmongOtherText) {
  const ReadyTables tables;
  const TableChains chains(tables.named());
  for (const AutoConversion& c : AutoConversions()) {
    const auto ranked = GuessTables(Bytes(c.input), chains, c.depth);
    const AutoChoice choice = ChooseAutomatically(Bytes(c.input), true, ranked);
    ASSERT_TRUE(choice.guess.has_value()) << c.what << ": " << choice.refusal;
    const Guess& taken = ranked[*choice.guess];
    EXPECT_EQ(taken.names.front(), c.table) << c.what;
    EXPECT_EQ(chains.Result(taken.tables, Bytes(c.input)), c.result) << c.what;
  }
}

// The words' own evidence: a file name scores as its word does, whatever the
// digits and signs around it; a word glued to Latin letters does not.
TEST(AutoEvidence, ScoresAWordAsIfSpacesStoodBesideIt) {
  const CharModel& model = CharModel::Embedded();
  const auto evidence = [&](const char* text) {
    return model.Score(Bytes(EncodeAs(text, "CP1251"))).cyrillicBits.value();
  };
  EXPECT_NEAR(evidence("_2024_Отчет_2024.doc"), evidence(" Отчет "), 0.01);
  EXPECT_NEAR(evidence("ВНИМАНИЕ"), evidence("внимание"), 0.01);
  EXPECT_LT(evidence("Отчетdoc"), evidence("Отчет.doc") - 8);
  EXPECT_LT(evidence("cafй"), 0);  // a Latin-1 é read as Cyrillic
}

// A text may start as a sentence does, where a capital is likely: its score
// read so is that of the same text after ". ", but for what the other
// language's reading adds to each score (at most log2(1.5) bits).
TEST(AutoEvidence, ReadsTheStartAsAfterASentenceEnd) {
  const CharModel& model = CharModel::Embedded();
  const auto score = [&](const char* text) { return model.Score(Bytes(EncodeAs(text, "CP1251"))); };
  const auto afterSentence = [&](const char* text) {
    return score((std::string(". ") + text).c_str()).bits - score(". ").bits;
  };
  for (const char* text : {"Поток_2021.pdf", "поток_2021.pdf", "Subject: Поток", "_Поток"}) {
    EXPECT_NEAR(score(text).bitsAfterSentence, afterSentence(text), 0.6) << text;
  }
  EXPECT_GT(score("Поток_2021.pdf").bitsAfterSentence, score("Поток_2021.pdf").bits + 1);
  EXPECT_LT(score("поток_2021.pdf").bitsAfterSentence, score("поток_2021.pdf").bits);
  // A letter of another language, scored as a small one, may be a capital.
  EXPECT_NEAR(score("јвански").bitsAfterSentence, score("јвански").bits, 0.01);
  // The words' evidence takes whichever start reads better.
  const auto evidence = [&](const char* text) { return score(text).cyrillicBits.value(); };
  EXPECT_NEAR(evidence("Поток_2021.pdf"), evidence(". Поток "), 0.01);
  EXPECT_NEAR(evidence("поток_2021.pdf"), evidence(" поток "), 0.01);
}

TEST(AutoEvidence, CountsLettersOfOtherCyrillicLanguages) {
  const TextScore serbian =
      CharModel::Embedded().Score(Bytes(EncodeAs("Ђорђе њиховој ћерки џем, Љубо.", "CP1251")));
  EXPECT_EQ(serbian.foreignLetters, 7u);
  EXPECT_EQ(serbian.cyrillicLetters, 17u);
}

}  // namespace
}  // namespace sorvel
