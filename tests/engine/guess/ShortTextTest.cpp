// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Charsets.h"
#include "GuessTestTables.h"
#include "guess/CharModel.h"
#include "guess/TableGuess.h"

namespace sorvel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

double Bits(const char* text) {
  return CharModel::Embedded().Score(Bytes(EncodeAs(text, "CP1251"))).bits;
}

struct Encoded {
  const char* text;
  const char* charset;
};

// The top candidate of each text in its set gives it back in Windows-1251.
void ExpectTopReadsRight(std::initializer_list<Encoded> cases) {
  const ReadyTables tables;
  const TableChains chains(tables.named());
  for (const Encoded& c : cases) {
    const std::string input = EncodeAs(c.text, c.charset);
    const auto ranked = GuessTables(Bytes(input), chains, 1);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(chains.Result(ranked[0].tables, Bytes(input)), EncodeAs(c.text, "CP1251"))
        << c.text << " in " << c.charset;
  }
}

// A piece cut from a longer text starts inside a word ("ия" of "опция"): its
// first letters are no word's start, and a table that makes them one ("ку")
// must not win for it.
TEST(ShortText, ReadsAPieceThatStartsInsideAWord) {
  ExpectTopReadsRight({{"ия $HOME", "KOI8-R"},
                       {"ия $HOME", "CP866"},
                       {"ия $HOME", "ISO-8859-5"},
                       {"ия $HOME", "MACCYRILLIC"},
                       {"ля less. ", "KOI8-R"},
                       {"ия (см.", "KOI8-R"},
                       {"ия (см.", "MACCYRILLIC"},
                       {"ия\" в Vim", "MACCYRILLIC"}});
}

// A piece may start with the last letter of a word before a Latin one or a
// sign ("л" of "файл .bashrc"): a word's end, no less likely than the sign
// ("«", "‘") or the one-letter word ("с") that another table makes of the byte.
TEST(ShortText, ReadsAWordsEndAtTheStartBeforeALatinWord) {
  ExpectTopReadsRight({{"л .bashrc", "CP1251"},
                       {"л .bashrc", "MACCYRILLIC"},
                       {"я debconf", "MACCYRILLIC"},
                       {"т txt2tags", "KOI8-R"},
                       {"й -F,", "KOI8-R"},
                       {"й -F,", "CP1251"},
                       {"ы IRC ", "CP866"},
                       {"ы IRC ", "ISO-8859-5"}});
}

// A lone letter among Latin text reads about as well as the letter that a
// table out of Windows-1251 makes of it ("в" of "а", "к" of "о"); text in
// another set is the likelier story than a wrong conversion to undo.
TEST(ShortText, ReadsALoneLetterInItsSetBeforeAWrongConversionUndone) {
  ExpectTopReadsRight({{"а proc(5", "KOI8-R"},
                       {"с Linux ", "KOI8-R"},
                       {"о (см", "KOI8-U"},
                       {"a@debian.org, а ", "KOI8-R"}});
}

// A word that both languages write ("в", "л" of "файл") reads better than
// one only Ukrainian writes ("з") or a sign that another table makes of it.
TEST(ShortText, ReadsAWordOfBothLanguagesBeforeAWordOfOne) {
  ExpectTopReadsRight({{"iff.txt\" в Vim) ", "KOI8-R"},
                       {"iff.txt\" в Vim) ", "KOI8-U"},
                       {"л .vimrc", "KOI8-R"},
                       {"л .vimrc", "CP866"},
                       {". -t {ме", "CP1251"},
                       {". -t {ме", "MACCYRILLIC"}});
}

// Units write a capital after a small letter ("МіБ", "КиБ"), which in other
// words is a sign of a wrong table.
TEST(ShortText, ReadsAUnitsCapitalAfterASmallLetter) {
  ExpectTopReadsRight({{"іБ;9 МіБ -7e;16 ", "CP1251"},
                       {"іБ;9 МіБ -7e;16 ", "KOI8-U"},
                       {"Б -6;94 МіБ;45 М", "CP1251"},
                       {"Б -6;94 МіБ;45 М", "KOI8-U"},
                       {"размер 4 КиБ", "KOI8-R"}});
}

// The byte of ‘ in Windows-1251 is С in Mac Cyrillic: texts hardly write
// that quote, so the letter is the likelier reading even among signs of code.
TEST(ShortText, ReadsALetterBeforeASingleQuote) {
  ExpectTopReadsRight({{"al=С с параметром -f, бездействовать меж", "CP1251"},
                       {"al=С с параметром -f, бездействовать меж", "MACCYRILLIC"}});
}

// A text that starts where a word does still reads best as that word: a
// capital, not a sign, before small letters.
TEST(ShortText, ReadsAWordAtTheStartAsAWord) {
  EXPECT_GT(Bits("Деньги"), Bits("Ченьги"));
  EXPECT_GT(Bits("Отчет_2024.doc"), Bits("Ћтчет_2024.doc") + 16);
}

// „ and « open a quote, before a word (» and ” close one); standing alone between spaces, „ is
// far less likely than the one-letter word "в" that a KOI8-R byte makes.
TEST(ShortText, TellsAnOpeningQuoteFromAOneLetterWord) {
  EXPECT_LT(Bits("git „ 2015"), Bits("git в 2015"));
  EXPECT_LT(Bits("txt\" „ Vim"), Bits("txt\" в Vim"));
  EXPECT_GT(Bits("сказал „да“ и"), Bits("сказал ”да“ и"));
}

}  // namespace
}  // namespace sorvel
