#include "Windows1251.h"

#include <QStringDecoder>
#include <array>
#include <vector>

namespace {

struct Windows1251Table {
  std::array<char16_t, 256> toUnicode{};
  std::vector<char> fromUnicode = std::vector<char>(0x10000, '?');

  Windows1251Table() {
    QStringDecoder decoder("windows-1251");
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const QString decoded = decoder(QByteArrayView(&byte, 1));
      toUnicode[b] = decoded.size() == 1 ? decoded[0].unicode() : char16_t(b);
    }
    for (int b = 255; b >= 0; --b) fromUnicode[toUnicode[b]] = static_cast<char>(b);
  }
};

const Windows1251Table& Table() {
  static const Windows1251Table table;
  return table;
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\u2029' || c == u'\u2028'; }

template <class Skip>
QString Decode(std::string_view bytes, Skip skip) {
  const auto& table = Table().toUnicode;
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char c : bytes) {
    if (!skip(c)) *out++ = QChar(table[static_cast<unsigned char>(c)]);
  }
  text.truncate(out - text.data());
  return text;
}

// Sized first, then filled: the editor's whole text goes through here.
template <class LineBreak>
void Encode(QStringView text, LineBreak lineBreak, std::string& bytes) {
  const auto& table = Table().fromUnicode;
  std::size_t breaks = 0;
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
      ++i;
    } else {
      *out++ = table[c];
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

}  // namespace

QString Windows1251ToUnicode(std::string_view bytes) {
  return Decode(bytes, [](char) { return false; });
}

std::string UnicodeToWindows1251(QStringView text) {
  std::string bytes;
  Encode(
      text, [](char16_t) { return false; }, bytes);
  return bytes;
}

QString EditorBytesToPlainText(std::string_view bytes) {
  return Decode(bytes, [](char c) { return c == '\r'; });
}

void AppendEditorBytes(QStringView text, std::string& bytes) { Encode(text, IsLineBreak, bytes); }
