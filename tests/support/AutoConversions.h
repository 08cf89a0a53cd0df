// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "Charsets.h"

// Inputs that --auto converts: Cyrillic words among Latin text, digits and
// signs, and text in capitals; the table it takes for each (with --depth
// `depth`) and the Windows-1251 text it writes. The engine's choice and the
// tool are held to the same table.
struct AutoConversion {
  const char* what;
  std::string input;
  const char* table;
  std::string result;
  int depth = 1;
};

inline AutoConversion Converted(const char* what, const char* text, const char* charset,
                                const char* table, int depth = 1) {
  return {what, EncodeAs(text, charset), table, EncodeAs(text, "CP1251"), depth};
}

inline std::vector<AutoConversion> AutoConversions() {
  return {
      Converted("file name", "Отчет_2024.doc", "CP1251", "-"),
      // A capital at the start reads best as a sentence's start: read as after
      // a space, the mark or foreign letter that a near table makes of it
      // comes close.
      Converted("file name with a capital", "Протокол_2018.doc", "CP1251", "-"),
      Converted("file name with a capital in Mac Cyrillic", "Протокол_2018.doc", "MACCYRILLIC",
                "mac-cyrillic_to_cp1251"),
      Converted("table's file name", "Таблица_2024.xlsx", "CP1251", "-"),
      // The near tables make the capital a sign stuck to the word, or a letter
      // of another language beside letters it never stands with (Џароль).
      Converted("file name whose capital another table makes a dash or quote", "Сборки_2027.txt",
                "CP1251", "-"),
      Converted("file name whose capital other tables make a foreign letter", "Пароль_1994.xlsx",
                "CP1251", "-"),
      Converted("file name in Mac Cyrillic whose capital another table makes Џ",
                "Параметры_2015.xlsx", "MACCYRILLIC", "mac-cyrillic_to_cp1251"),
      // Macedonian writes every letter of the other reading (Ѓудет), but its
      // letters are too rare in Russian text to come close.
      Converted("file name in Mac Cyrillic whose capital another table makes a Macedonian letter",
                "Будет_1991.xlsx", "MACCYRILLIC", "mac-cyrillic_to_cp1251"),
      // Within 16 bits of another reading, but clearly ahead of it.
      Converted("file name of three letters", "Как_1990.pdf", "CP866", "cp866_to_cp1251"),
      Converted("file name in Mac Cyrillic whose capital another table reads as Ч",
                "Доступен_2004.txt", "MACCYRILLIC", "mac-cyrillic_to_cp1251"),
      Converted("file name with a sign", "Приложение_к_договору_№5.pdf", "CP866",
                "cp866_to_cp1251"),
      Converted("Ukrainian file name", "Звіт_за_травень_2024.doc", "KOI8-U", "koi8-u_to_cp1251"),
      Converted("C code with a comment",
                "    int count = 0; // число прочитанных строк\n    return count;\n", "KOI8-R",
                "koi8-r_to_cp1251"),
      Converted("C code on one line",
                "int main(void) { /* печать приветствия */ puts(\"hello\"); }", "ISO-8859-5",
                "iso-8859-5_to_cp1251"),
      Converted("CSV", "1;Иванов;Москва;120\r\n2;Петров;Казань;95\r\n", "CP866", "cp866_to_cp1251"),
      Converted("mail header",
                "Subject: Re: отчёт за март\r\nFrom: Иван Петров <ivan@example.org>\r\n", "KOI8-R",
                "koi8-r_to_cp1251"),
      Converted("capitals", "ВНИМАНИЕ! ВСЕМ СОТРУДНИКАМ ЯВИТЬСЯ НА СОБРАНИЕ В 10:00", "CP1251", "-",
                2),
      Converted("capitals with Ё", "ВСЁ ГОТОВО К ОТПРАВКЕ, ЖДЁМ ПОДТВЕРЖДЕНИЯ", "CP1251", "-", 2),
      Converted("capitals in KOI8-R", "ВНИМАНИЕ! ВСЕМ СОТРУДНИКАМ ЯВИТЬСЯ НА СОБРАНИЕ В 10:00",
                "KOI8-R", "koi8-r_to_cp1251", 2),
  };
}
