// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include "Charsets.h"
#include "GuessTestTables.h"
#include "guess/ByteWindows.h"
#include "guess/CharModel.h"
#include "guess/ModelBlob.h"

namespace sorvel {
namespace {

// The span only points into `s`, so the string must outlive every use of it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string AllBytes() {
  std::string bytes;
  // An int counter, as an 8-bit one would wrap before reaching 256 and never end the loop.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// The sequence of std::mt19937 is fixed by the standard, so one seed gives the same bytes in each
// run and a failure can be repeated.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string Repeated(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

// Texts in Windows-1251 that meet each rule of the model: sentence ends before
// spaces, word starts, capitals, Latin words, digits and signs between words,
// letters of other Cyrillic languages beside Russian ones, and the shortest.
std::vector<std::string> Texts() {
  // The empty text and " . " are too short for a window of four bytes; the five equal bytes hold
  // one window, counted twice.
  std::vector<std::string> texts = {
      "", "я", "Ну", "Да!", "Эх, ", " . ", "\x1A\x1A\x1A\x1A\x1A",
  };
  for (const char* utf8 :
       {"Съешь же ещё этих мягких французских булок, да выпей чаю. Нет! Да? Ну... ладно.",
        "ВНИМАНИЕ! ВСЕМ СОТРУДНИКАМ ЯВИТЬСЯ НА СОБРАНИЕ В 10:00.",
        "Отчет_2024.doc;Звіт_2024.xlsx;1;2;3 // комментарий: читать /usr/share/doc",
        "Їжак з'їв ґудзик і поїхав додому. Є ще час.",
        "Ђорђе и Љиљана су у Њујорку; џем, ћуфте и ўсё. ђа ђђ љ",
        "See the настройки section of README for the сборка option.\r\nSubject: Re: отчёт",
        "а. б. в. А. Б. В.  . .. ... ?! ?!"}) {
    texts.push_back(EncodeAs(utf8, "CP1251"));
  }
  // Index 7 is the first sentence of the loop above, after the seven short texts at 0 to 6;
  // another short text would shift it. Repeating it gives windows with high counts.
  texts.push_back(Repeated(texts[7], 40));
  texts.push_back(AllBytes());
  texts.push_back(RandomBytes(5000, 3));
  return texts;
}

// Byte maps: none, the ready-made tables, and maps that send many bytes to a
// few: spaces, sentence ends, one letter.
std::vector<std::pair<std::string, std::array<std::uint8_t, 256>>> Maps() {
  std::vector<std::pair<std::string, std::array<std::uint8_t, 256>>> maps;
  std::array<std::uint8_t, 256> none{};
  std::iota(none.begin(), none.end(), 0);
  maps.emplace_back("none", none);
  const ReadyTables tables;
  const TableChains chains(tables.named());
  for (std::size_t t = 0; t < chains.size(); ++t) {
    const ChainMap map = chains.Map({t});
    std::array<std::uint8_t, 256> images{};
    for (std::size_t b = 0; b < 256; ++b) {
      // Only the first byte of the image is kept, as these maps hold one byte for each byte.
      images[b] = static_cast<std::uint8_t>(map.ImageOf(static_cast<std::uint8_t>(b))[0]);
    }
    maps.emplace_back(chains.Name({t}), images);
  }
  std::mt19937 random(11);
  // A permutation: no two bytes merge, but letters, spaces and signs trade places.
  std::array<std::uint8_t, 256> shuffled = none;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  maps.emplace_back("shuffled", shuffled);
  for (const char* few : {" .", "\xE0 ", "!?. \xC0\xE0", "\xA2\xE0\x90"}) {  // ў а ђ
    const std::string images = few;
    std::array<std::uint8_t, 256> map{};
    // The bytes are dealt out in turn: with " ." even bytes become spaces and odd ones full stops,
    // so many different windows of the text turn into the same mapped one.
    for (std::size_t b = 0; b < 256; ++b)
      map[b] = static_cast<std::uint8_t>(images[b % images.size()]);
    maps.emplace_back(std::string("onto \"") + few + "\"", map);
  }
  return maps;
}

void ExpectSameScore(const TextScore& windows, const TextScore& text, const std::string& what) {
  // Compared with EXPECT_EQ, not EXPECT_NEAR: the two ways must agree exactly, with no allowance
  // for rounding.
  EXPECT_EQ(windows.bits, text.bits) << what;
  EXPECT_EQ(windows.bitsAfterSentence, text.bitsAfterSentence) << what;
  EXPECT_EQ(windows.bytes, text.bytes) << what;
  // An optional value, so this also fails when only one side has it.
  EXPECT_EQ(windows.cyrillicBits, text.cyrillicBits) << what;
  EXPECT_EQ(windows.cyrillicLetters, text.cyrillicLetters) << what;
  EXPECT_EQ(windows.cyrillicCapitals, text.cyrillicCapitals) << what;
  EXPECT_EQ(windows.latinLetters, text.latinLetters) << what;
  EXPECT_EQ(windows.foreignLetters, text.foreignLetters) << what;
  EXPECT_EQ(windows.language, text.language) << what;
}

// The windows of a text are counted once and scored under each map. The expected score takes the
// long way: map the text byte by byte, then score the result as plain text.
void ExpectSameScores(const CharModel& model) {
  const auto maps = Maps();
  for (const std::string& text : Texts()) {
    const ByteWindows windows(Bytes(text));
    for (const auto& [name, map] : maps) {
      std::string mapped;
      // The cast matters where char is signed: byte 0xE0 would otherwise be the index -32.
      for (const char c : text) mapped += static_cast<char>(map[static_cast<std::uint8_t>(c)]);
      // The word evidence is asked for only in the middle case; the other two leave it out, with
      // and without regard to case.
      for (const ScoreParts parts : {ScoreParts{.cyrillicBits = false}, ScoreParts{},
                                     ScoreParts{.caseless = true, .cyrillicBits = false}}) {
        const std::string what = name + " of " + std::to_string(text.size()) + " bytes \"" +
                                 text.substr(0, 24) + "\", caseless " +
                                 std::to_string(parts.caseless) + ", evidence " +
                                 std::to_string(parts.cyrillicBits);
        ExpectSameScore(model.Score(windows, map, parts), model.Score(Bytes(mapped), parts), what);
      }
    }
  }
}

TEST(ByteWindows, CountsEachWindowOfFourBytesAndEachByte) {
  for (const std::string& text : Texts()) {
    // A std::map keeps its keys in ascending order, so the comparison below also demands sorted
    // windows without duplicates.
    std::map<std::uint32_t, std::uint32_t> expected;
    // `at` is the last byte of a window. Starting at 3 gives a text of n bytes n - 3 windows, and
    // none to a shorter one.
    for (std::size_t at = 3; at < text.size(); ++at) {
      std::uint32_t window = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        // The first byte goes lowest: "abcd" becomes 0x64636261, on a machine of any byte order.
        window |= std::uint32_t{static_cast<std::uint8_t>(text[at - 3 + k])} << (8 * k);
      }
      ++expected[window];
    }
    const ByteWindows windows(Bytes(text));
    ASSERT_EQ(windows.windows().size(), expected.size()) << text.size();
    ASSERT_EQ(windows.counts().size(), expected.size()) << text.size();
    auto want = expected.begin();
    for (std::size_t k = 0; k < expected.size(); ++k, ++want) {
      EXPECT_EQ(windows.windows()[k], want->first) << text.size();
      EXPECT_EQ(windows.counts()[k], want->second) << text.size();
    }
    for (std::size_t b = 0; b < 256; ++b) {
      // Single bytes are counted over the whole text, including the first three, which end no
      // window.
      EXPECT_EQ(windows.bytes()[b], std::count(text.begin(), text.end(), static_cast<char>(b)))
          << text.size() << " " << b;
    }
    EXPECT_EQ(windows.text().size(), text.size());
  }
}

// Scored over its windows, any map's result scores as the result itself does.
TEST(ByteWindows, ScoreAsTheMappedTextDoes) { ExpectSameScores(CharModel::Embedded()); }

// A model whose space ends a sentence lets no place be scored from its window
// alone: the text itself is scored, to the same result.
TEST(ByteWindows, ScoreAsTheMappedTextDoesWhereTheModelNeedsTheText) {
  const auto blob = EmbeddedModelBlob();
  // A copy, so that the embedded model stays as it is for other tests.
  std::vector<std::uint8_t> spaceEndsSentence(blob.begin(), blob.end());
  const std::size_t space = blob[6];
  // Sets the lowest bit of one entry and keeps its other bits. The offsets repeat the layout of
  // the blob, so they must change along with it.
  spaceEndsSentence[12 + 512 + space] |= 1;
  ExpectSameScores(CharModel(spaceEndsSentence));
}

}  // namespace
}  // namespace sorvel
