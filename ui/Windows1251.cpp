// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows1251.h"

#include <vector>

#include "charset/Windows1251.h"

namespace {

// The way back from the engine's table; what it lacks becomes "?".
const std::vector<char>& FromUnicode() {
  // Built on the first call and shared afterwards; 0x10000 entries cover each char16_t value, so
  // lookups need no range check.
  static const std::vector<char> table = [] {
    std::vector<char> fromUnicode(0x10000, '?');
    // Counting down lets the lowest byte win if several bytes map to one character.
    for (int b = 255; b >= 0; --b) {
      fromUnicode[sorvel::kWindows1251Characters[b]] = static_cast<char>(b);
    }
    return fromUnicode;
  }();
  return table;
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\u2029' || c == u'\u2028'; }

template <class Skip>
QString Decode(std::string_view bytes, Skip skip) {
  // One character per byte is the upper limit; skipped bytes leave a tail that truncate cuts off.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char c : bytes) {
    if (!skip(c)) *out++ = QChar(sorvel::Windows1251Character(static_cast<unsigned char>(c)));
  }
  text.truncate(out - text.data());
  return text;
}

// Sized first, then filled: the editor's whole text goes through here.
template <class LineBreak>
void Encode(QStringView text, LineBreak lineBreak, std::string& bytes) {
  const auto& table = FromUnicode();
  std::size_t breaks = 0;
  // Each break adds one, since a single unit becomes the two bytes CR LF.
  for (const QChar c : text) breaks += lineBreak(c.unicode());
  const std::size_t start = bytes.size();
  bytes.resize(start + static_cast<std::size_t>(text.size()) + breaks);
  char* out = bytes.data() + start;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (lineBreak(c)) {
      *out++ = '\r';
      *out++ = '\n';
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      *out++ = '?';  // one character outside the table, one "?"
      // Steps over the low surrogate, already covered by the "?".
      ++i;
    } else {
      *out++ = table[c];
    }
  }
  // Drops the byte reserved for each pair's second half: "a", a surrogate pair and "\n" reserve 4
  // + 1 = 5 bytes but fill 4.
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

}  // namespace

QString Windows1251ToUnicode(std::string_view bytes) {
  return Decode(bytes, [](char) { return false; });
}

std::string UnicodeToWindows1251(QStringView text) {
  std::string bytes;
  // Line breaks get no expansion here; they go through the table like other characters.
  Encode(
      text, [](char16_t) { return false; }, bytes);
  return bytes;
}

QString EditorBytesToPlainText(std::string_view bytes) {
  // Every CR is dropped, even a lone one, so "a\r\nb" becomes "a\nb".
  return Decode(bytes, [](char c) { return c == '\r'; });
}

void AppendEditorBytes(QStringView text, std::string& bytes) { Encode(text, IsLineBreak, bytes); }
