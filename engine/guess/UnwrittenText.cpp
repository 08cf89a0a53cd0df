// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/UnwrittenText.h"

#include <cstdint>
#include <string>

#include "charset/Windows1251.h"

namespace sorvel {
namespace {

constexpr std::u16string_view kRussianAndUkrainian = u"абвгдежзийклмнопрстуфхцчшщъыьэюяёіїєґ";
// Shares no letter with the set above, so a letter belongs to one of the two at most. Both hold
// small letters only, which is why lookups go through SmallOf.
constexpr std::u16string_view kOtherLetters = u"ђѓљњќћџўјѕ";
// The alphabets that have those letters: Serbian, Macedonian, Belarusian.
constexpr std::u16string_view kAlphabets[] = {
    u"абвгдђежзијклљмнњопрстћуфхцчџш",
    u"абвгдѓежзѕијклљмнњопрстќуфхцчџш",
    u"абвгдеёжзійклмнопрстуўфхцчшыьэюя",
};
// Quotes and brackets that open, and the signs that may close each.
constexpr std::u16string_view kOpening[][2] = {
    {u"«", u"»"},   {u"„", u"“”"}, {u"“", u"”“"}, {u"‘", u"’‘"}, {u"‚", u"‘’"}, {u"‹", u"›"},
    {u"\"", u"\""}, {u"'", u"'"},  {u"(", u")"},  {u"[", u"]"},  {u"{", u"}"},
};

// А-Я lie 0x20 below their small letters and Ѐ-Џ 0x50 below, so Ђ, 0x0402, becomes 0x0452. Other
// characters, Latin capitals among them, come back unchanged.
char16_t SmallOf(char16_t c) {
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);  // А-Я
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);  // Ѐ-Џ
  if (c == 0x0490) return 0x0491;                                          // Ґ
  return c;
}

char16_t CharacterAt(std::string_view text, std::size_t at) {
  return Windows1251Character(static_cast<std::uint8_t>(text[at]));
}

bool IsRussianOrUkrainian(char16_t c) {
  return kRussianAndUkrainian.find(SmallOf(c)) != kRussianAndUkrainian.npos;
}
bool IsOtherLetter(char16_t c) { return kOtherLetters.find(SmallOf(c)) != kOtherLetters.npos; }

// A sign is what remains once ASCII letters and digits, spaces, control characters and the
// Cyrillic letters of both sets are ruled out; a no-break space counts as a space.
bool IsSign(char16_t c) {
  const bool asciiLetterOrDigit =
      (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  const bool space = c <= u' ' || c == 0x00A0 || (c >= 0x007F && c <= 0x009F);
  return !asciiLetterOrDigit && !space && !IsRussianOrUkrainian(c) && !IsOtherLetter(c);
}

// A sign at `at` that opens a quote or bracket which the text closes after it.
bool OpensWhatIsClosed(std::string_view text, std::size_t at) {
  const char16_t sign = CharacterAt(text, at);
  for (const auto& [opens, closes] : kOpening) {
    if (opens.front() != sign) continue;
    // Any later closing sign will do, however far away; nesting is not followed.
    for (std::size_t k = at + 1; k < text.size(); ++k) {
      if (closes.find(CharacterAt(text, k)) != closes.npos) return true;
    }
  }
  return false;
}

// Every differing place must pass, and equal texts give false. For "привет" against "§ривет" the
// one difference is a letter against a sign before a small letter, so the answer is true.
bool SignsStuckToWords(std::string_view first, std::string_view other) {
  if (first.size() != other.size() || first == other) return false;
  for (std::size_t at = 0; at < other.size(); ++at) {
    if (first[at] == other[at]) continue;
    // A sign at the very end has no letter after it and is never stuck.
    const bool stuck = at + 1 < other.size() &&
                       CharacterAt(other, at + 1) == SmallOf(CharacterAt(other, at + 1)) &&
                       IsRussianOrUkrainian(CharacterAt(other, at + 1));
    if (!IsRussianOrUkrainian(CharacterAt(first, at)) || !IsSign(CharacterAt(other, at)) ||
        !stuck || OpensWhatIsClosed(other, at)) {
      return false;
    }
  }
  return true;
}

// One alphabet must hold the whole word. "џароль" fails: the first two lack ь, and the third lacks
// џ.
bool InAnAlphabet(std::u16string_view word) {
  for (const std::u16string_view alphabet : kAlphabets) {
    bool all = true;
    for (const char16_t c : word) all = all && alphabet.find(c) != alphabet.npos;
    if (all) return true;
  }
  return false;
}

bool HasAnUnwrittenWord(std::string_view text) {
  std::u16string word;
  bool other = false;
  // Runs one step past the end, where a made-up space closes the last word so that it is checked
  // like the others.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const char16_t c = at < text.size() ? CharacterAt(text, at) : u' ';
    if (IsRussianOrUkrainian(c) || IsOtherLetter(c)) {
      word += SmallOf(c);
      other = other || IsOtherLetter(c);
      continue;
    }
    // Only words with a letter from kOtherLetters are looked up, because kAlphabets has no Russian
    // or Ukrainian entry and would reject ordinary words of those languages.
    if (other && !InAnAlphabet(word)) return true;
    word.clear();
    other = false;
  }
  return false;
}

// Where the two differ, `first` has a Russian or Ukrainian letter and
// `other` a Cyrillic one.
bool DifferInLettersOnly(std::string_view first, std::string_view other) {
  if (first.size() != other.size()) return false;
  for (std::size_t at = 0; at < other.size(); ++at) {
    if (first[at] == other[at]) continue;
    const char16_t c = CharacterAt(other, at);
    if (!IsRussianOrUkrainian(CharacterAt(first, at)) ||
        !(IsRussianOrUkrainian(c) || IsOtherLetter(c))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadsAsNoWrittenText(std::string_view first, std::string_view other) {
  if (SignsStuckToWords(first, other)) return true;
  // Equal texts pass the first test but not the other two together, so a result is never judged
  // unwritten beside itself.
  return DifferInLettersOnly(first, other) && HasAnUnwrittenWord(other) &&
         !HasAnUnwrittenWord(first);
}

}  // namespace sorvel
