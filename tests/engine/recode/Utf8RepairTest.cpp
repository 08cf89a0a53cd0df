// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Charsets.h"
#include "StringSink.h"
#include "recode/Conversion.h"
#include "recode/Utf8Repair.h"
#include "recode/Utf8RepairSource.h"

namespace sorvel {
namespace {

using Kind = RepairFault::Kind;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// UTF-8 text read in `charset` and saved as UTF-8 again.
std::string Misread(const std::string& utf8, const char* charset) {
  // Each UTF-8 byte is taken for one character of the set and saved as UTF-8: П is D0 9F, which
  // Windows-1251 reads as Рџ, so two bytes become D0 A0 D1 9F.
  return DecodeAs(utf8, charset);
}

struct Repaired {
  std::string text;
  std::optional<RepairFault> fault;
  bool ended = false;
};

// Fed in two blocks, cut at `cut`.
Repaired RepairInTwo(const std::string& input, MisreadSet set, std::size_t cut) {
  Utf8Repair repair(set);
  // Room for as many bytes as went in is enough, since each byte of the result comes from a
  // character that took at least one byte.
  std::string out(input.size(), '\0');
  auto* at = reinterpret_cast<std::uint8_t*>(out.data());
  std::size_t made = repair.Feed(Bytes(input).first(cut), at);
  made += repair.Feed(Bytes(input).subspan(cut), at + made);
  // Only at Finish is it known that a character still open will get no more bytes. After a byte 26
  // the input is already over.
  if (!repair.ended()) repair.Finish();
  out.resize(made);
  return {out, repair.fault(), repair.ended()};
}

Repaired Repair(const std::string& input, MisreadSet set) {
  return RepairInTwo(input, set, input.size());
}

// Neither sample has an И, whose second byte 0x98 has no character in Windows-1251; a test of its
// own takes that one.
const char* const kRussian = "Привет, мир! Съешь же ещё этих мягких булок.\r\n";
const char* const kUkrainian = "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!\r\n";

TEST(Utf8Repair, GivesBackTheTextThatWasReadInEachSet) {
  // kLatin1 has to take the characters of both ISO-8859-1 and Windows-1252: the second byte of П,
  // 9F, comes as U+009F from the one and as Ÿ from the other.
  const struct {
    const char* what;
    std::string text;
    const char* charset;
    MisreadSet set;
  } cases[] = {
      {"Windows-1251", kRussian, "CP1251", MisreadSet::kWindows1251},
      {"Windows-1251, Ukrainian", kUkrainian, "CP1251", MisreadSet::kWindows1251},
      {"KOI8-R", kRussian, "KOI8-R", MisreadSet::kKoi8R},
      {"KOI8-R, Ukrainian", kUkrainian, "KOI8-R", MisreadSet::kKoi8R},
      {"CP866", kRussian, "CP866", MisreadSet::kCp866},
      {"ISO-8859-1", kRussian, "ISO-8859-1", MisreadSet::kLatin1},
      {"Windows-1252", "Привет, друг: €5 — «ёж»", "CP1252", MisreadSet::kLatin1},
      {"three- and four-byte characters", "№ 5 → ✓ 😀", "KOI8-R", MisreadSet::kKoi8R},
  };
  for (const auto& c : cases) {
    const Repaired repaired = Repair(Misread(c.text, c.charset), c.set);
    EXPECT_FALSE(repaired.fault) << c.what;
    EXPECT_EQ(repaired.text, c.text) << c.what;
  }
}

TEST(Utf8Repair, TakesWindows1251sByteWithoutACharacterAsItsControl) {
  // "Иван": И is D0 98, and 0x98 reads as U+0098.
  const Repaired repaired = Repair(
      "\xD0\xA0\xC2\x98\xD0\xA0\xD0\x86\xD0\xA0\xC2\xB0\xD0\xA0\xD0\x85", MisreadSet::kWindows1251);
  EXPECT_FALSE(repaired.fault);
  EXPECT_EQ(repaired.text, "Иван");
}

TEST(Utf8Repair, FindsWhatCannotBeRepairedAndWhere) {
  const std::string koi8 = Misread("Привет", "KOI8-R");
  const std::string lacking = "ab" + Misread("Привет", "CP1251") + " ";
  // The offset is the input byte where the faulty character begins, or, for kNotUtf8Back, where
  // the characters that make the broken one begin. In Windows-1251 мир gives EC E8 F0, and E8
  // cannot follow the lead byte EC, so the fault is at 0.
  const struct {
    const char* what;
    std::string input;
    MisreadSet set;
    Kind kind;
    std::uint64_t offset;
    // Set for kLacking only; the other kinds leave it 0.
    char32_t character;
  } cases[] = {
      {"a character the set lacks", lacking + "☺", MisreadSet::kWindows1251, Kind::kLacking,
       lacking.size(), U'☺'},
      {"read in another set", koi8, MisreadSet::kWindows1251, Kind::kLacking, 2, U'÷'},
      {"ordinary UTF-8 text", "мир", MisreadSet::kWindows1251, Kind::kNotUtf8Back, 0, 0},
      {"ordinary UTF-8 text in KOI8-R", "мир", MisreadSet::kKoi8R, Kind::kNotUtf8Back, 0, 0},
      {"an 8-bit text", "ab\xCF\xF0\xE8", MisreadSet::kWindows1251, Kind::kNotUtf8, 2, 0},
      {"an overlong form", "\xC0\xAF", MisreadSet::kLatin1, Kind::kNotUtf8, 0, 0},
      {"a surrogate", "a\xED\xA0\x80", MisreadSet::kLatin1, Kind::kNotUtf8, 1, 0},
      {"the input ends inside a character", "ab\xD0", MisreadSet::kWindows1251, Kind::kNotUtf8, 2,
       0},
      {"the result ends inside a character", "ab" + Misread("П", "CP1251").substr(0, 2),
       MisreadSet::kWindows1251, Kind::kNotUtf8Back, 2, 0},
      {"a result that is an overlong form", "\xC3\x80\xC2\xAF", MisreadSet::kLatin1,
       Kind::kNotUtf8Back, 0, 0},
  };
  for (const auto& c : cases) {
    const Repaired repaired = Repair(c.input, c.set);
    ASSERT_TRUE(repaired.fault) << c.what;
    EXPECT_EQ(repaired.fault->kind, c.kind) << c.what;
    EXPECT_EQ(repaired.fault->offset, c.offset) << c.what;
    EXPECT_EQ(repaired.fault->character, c.character) << c.what;
  }
}

// Every place where one block ends and the next begins: inside a character
// of the input, inside a character of the result, or between them.
TEST(Utf8Repair, GoesOnWithACharacterThatTheBlockCutOff) {
  const std::string text = std::string(kUkrainian) + "№ → ✓";
  const struct {
    const char* charset;
    MisreadSet set;
  } sets[] = {{"CP1251", MisreadSet::kWindows1251}, {"KOI8-R", MisreadSet::kKoi8R}};
  for (const auto& s : sets) {
    const std::string input = Misread(text, s.charset);
    // Both ends are included, so the first block is empty once and the second block once.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      const Repaired repaired = RepairInTwo(input, s.set, cut);
      EXPECT_FALSE(repaired.fault) << s.charset << " cut at " << cut;
      EXPECT_EQ(repaired.text, text) << s.charset << " cut at " << cut;
    }
  }
}

TEST(Utf8Repair, EndsAtByte26) {
  const std::string input = Misread("да", "CP1251") + "\x1A" + Misread("нет", "CP1251");
  const Repaired repaired = Repair(input, MisreadSet::kWindows1251);
  EXPECT_FALSE(repaired.fault);
  EXPECT_TRUE(repaired.ended);
  EXPECT_EQ(repaired.text, "да");
  // A byte 26 inside a character of the result leaves it open.
  const std::string open = Misread("д", "CP1251").substr(0, 2) + "\x1A";
  // The input is Р alone, which gives the lead byte D0, and a byte 26 cannot complete it.
  const Repaired cut = Repair(open, MisreadSet::kWindows1251);
  ASSERT_TRUE(cut.fault);
  EXPECT_EQ(cut.fault->kind, Kind::kNotUtf8Back);
}

// Gives at most `block` bytes a read.
class SmallBlocks : public ByteSource {
 public:
  SmallBlocks(const std::string& bytes, std::size_t block) : bytes_(bytes), block_(block) {}
  std::size_t Read(std::span<std::uint8_t> dst) override {
    // A result of 0 means the end of the stream, so block_ must be at least 1.
    const std::size_t n = std::min({dst.size(), block_, bytes_.size() - at_});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, dst.begin());
    at_ += n;
    return n;
  }

 private:
  // A copy, because a test passes the temporary that Misread returns.
  std::string bytes_;
  std::size_t block_;
  std::size_t at_ = 0;
};

TEST(Utf8RepairSource, ConvertsAStreamInBlocksOfAnySize) {
  std::string text;
  while (text.size() < (3u << 20)) text += kRussian;  // above a conversion's block
  // Blocks of 1 and 3 bytes may complete no character, and the repairing source must then read on,
  // as returning 0 would mean the end. The size must not cut a character: kRussian has 80 bytes,
  // and 4096 = 51 * 80 + 16 falls after the м of мир.
  const struct {
    std::size_t size;
    std::size_t block;
  } cases[] = {{4096, 1}, {4096, 3}, {text.size(), 65537}, {text.size(), std::size_t{4} << 20}};
  for (const auto& c : cases) {
    const std::string original = text.substr(0, c.size);
    SmallBlocks source(Misread(original, "CP866"), c.block);
    Utf8RepairSource repaired(source, MisreadSet::kCp866);
    StringSink sink;
    EXPECT_FALSE(Convert(repaired, sink, {}));
    EXPECT_FALSE(repaired.cut());
    EXPECT_TRUE(sink.text == original) << "blocks of " << c.block;
  }
}

TEST(Utf8RepairSource, ThrowsAtAFaultAndTellsTheCut) {
  // FF occurs nowhere in UTF-8. Its offset counts from the start of the stream, although the
  // source gives only 7 bytes a read.
  const std::string bad = Misread(kRussian, "CP1251") + "\xFF";
  SmallBlocks source(bad, 7);
  Utf8RepairSource repaired(source, MisreadSet::kWindows1251);
  StringSink sink;
  try {
    Convert(repaired, sink, {});
    ADD_FAILURE() << "no failure";
  } catch (const RepairFailure& failure) {
    EXPECT_EQ(failure.fault.kind, Kind::kNotUtf8);
    EXPECT_EQ(failure.fault.offset, bad.size() - 1);
  }
  const std::string cut = Misread("да", "CP1251") + "\x1A\xFF";
  SmallBlocks cutSource(cut, 2);
  Utf8RepairSource cutRepaired(cutSource, MisreadSet::kWindows1251);
  StringSink cutSink;
  // The repairing source ends its output before the byte 26, so Convert meets none and returns no
  // offset; cut() tells it instead. The input has 10 bytes with the 26 at offset 8, and the FF
  // right after it is not reported as a fault.
  EXPECT_FALSE(Convert(cutRepaired, cutSink, {}));
  EXPECT_EQ(cutRepaired.cut(), std::optional<std::uint64_t>(cut.size() - 2));
  EXPECT_EQ(cutSink.text, "да");
}

}  // namespace
}  // namespace sorvel
