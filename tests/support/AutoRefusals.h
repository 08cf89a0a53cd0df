// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Charsets.h"

// Inputs that no table makes Cyrillic, or no better than another, and the
// reason --auto gives for refusing each: the engine's choice and the tool's
// message are held to the same table.
struct AutoRefusal {
  const char* what;
  std::string input;
  const char* reason;
  int depth = 1;
};

inline std::vector<AutoRefusal> AutoRefusals() {
  const char* const notCyrillic = "no result is Cyrillic text";
  const char* const notProse = "no result reads as Russian or Ukrainian text";
  const char* const otherLanguage =
      "the best result has Cyrillic letters that Russian and Ukrainian do not use";
  std::mt19937 random(7);
  std::string noise(400, '\0');
  for (char& c : noise) c = static_cast<char>(random() % 255 + 1);
  std::replace(noise.begin(), noise.end(), '\x1a', '\x1b');
  std::string oddBytes;
  for (unsigned i = 0; i < 300; ++i) oddBytes += static_cast<char>((i * 167 + 13) % 256 | 1);
  return {
      {"Latin pangram", "The quick brown fox jumps over the lazy dog, and then it rests.",
       notCyrillic},
      {"Latin prose", "It was a bright cold day in April, and the clocks were striking.\n",
       notCyrillic},
      {"random bytes", noise, notProse},
      {"odd bytes in a fixed step", oddBytes, notProse},
      {"empty", "", "the input is empty"},
      {"one letter", EncodeAs("ж", "CP1251"), notProse},
      {"French in ISO-8859-1",
       EncodeAs("Le café était très chaud, nous avons mangé des crêpes à la crème.", "ISO-8859-1"),
       notProse},
      {"Turkish in ISO-8859-9",
       EncodeAs("sertifikacının yaşam süresi boyunca sertifika oluşturulmadı", "ISO-8859-9"),
       notCyrillic},
      // Letters the model does not know: once read wrongly, ј as a capital А.
      {"Serbian in Windows-1251", EncodeAs("вршени низ мултибајтова на крају датотек", "CP1251"),
       otherLanguage},
      {"Serbian in Mac Cyrillic",
       EncodeAs("нско назив/искљ. : Индекс назива: : Нази", "MACCYRILLIC"), otherLanguage},
      // Read without its ј by a near table, but not clearly better so.
      {"Macedonian in Windows-1251", EncodeAs("податоци во заглавјето BMP сликата има н", "CP1251"),
       "\"cp1251_to_mac-cyrillic\" and \"-\" read about equally well"},
      {"Macedonian in ISO-8859-5",
       EncodeAs("Ова е пример на текст на македонски јазик со ѓ и ќ и ѕ.", "ISO-8859-5"),
       otherLanguage},
      {"Belarusian in Windows-1251",
       EncodeAs("Беларуская мова ўваходзіць у групу славянскіх моў", "CP1251"), otherLanguage},
      // One capital that two near tables read as different letters, and a
      // word too short to tell.
      {"file name whose capital reads two ways", EncodeAs("Сортировка_2025.txt", "MACCYRILLIC"),
       "\"mac-cyrillic_to_cp1251\" and \"cp1251_to_mac-cyrillic\" read about equally well"},
      {"file name of two letters", EncodeAs("Не_1997.doc", "CP1251"),
       "\"-\" and \"iso-8859-5_to_cp1251\" read about equally well"},
      // A letter of another language may be a capital: at the start it does
      // not lose to the capital that a near table makes of it.
      {"Serbian piece that starts with ј", EncodeAs("ј датоте", "MACCYRILLIC"),
       "\"-\" and \"mac-cyrillic_to_cp1251\" read about equally well"},
      {"Serbian piece that starts with ђ", EncodeAs("ђено, користи се", "CP1251"),
       "\"mac-cyrillic_to_cp1251\" and \"-\" read about equally well"},
      {"Russian in UTF-8", "Привет, как дела? Всё хорошо.\n", "the input is UTF-8 text"},
  };
}
