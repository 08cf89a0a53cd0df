// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Charsets.h"
#include "guess/UnwrittenText.h"

namespace sorvel {
namespace {

struct Reading {
  const char* first;
  const char* other;
  bool unwritten;
};

// What another table makes of a file name beside what the first makes of it.
TEST(UnwrittenText, TellsReadingsThatNoOneWrites) {
  const Reading readings[] = {
      {"Пароль_1994.xlsx", "Џароль_1994.xlsx", true},  // no language has both џ and ь
      {"Пароль_1994.xlsx", "ѕароль_1994.xlsx", true},
      {"Будет_1991.xlsx", "Ѓудет_1991.xlsx", false},  // Macedonian has every letter
      {"Авански ", "јвански ", false},                // Serbian
      {"Сборки_2027.txt", "—борки_2027.txt", true},   // a dash stuck to a word
      {"Сборки_2027.txt", "‘борки_2027.txt", true},   // a quote that nothing closes
      {"Сборки’_2027.txt", "‘борки’_2027.txt", false},
      {"Как_1990.pdf",
       "\xC2\xA0"
       "ак_1990.pdf",
       false},  // a space
      {"Файл_2020.pdf", "Уайл_2020.pdf", false},
      {"Сборки_2027.txt", "—Борки_2027.txt", false},  // a capital after the sign
      {"всех-но", "ВСЕХ-НО", false},
      {"Отчет", "Отчет", false},
      // Not where a sign of the first becomes such a word's letter.
      {" В« В» pour", " ІЊ Іџ pour", false},
  };
  for (const Reading& r : readings) {
    EXPECT_EQ(ReadsAsNoWrittenText(EncodeAs(r.first, "CP1251"), EncodeAs(r.other, "CP1251")),
              r.unwritten)
        << r.first << " / " << r.other;
  }
}

}  // namespace
}  // namespace sorvel
