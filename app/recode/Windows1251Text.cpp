// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows1251Text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "charset/Windows1251.h"

namespace sorvel::recode {
namespace {

// Turns Windows-1251 bytes into text that can be shown. The three public functions differ in what
// becomes of a control character: U+FFFD, an escape such as ^A, or, where the terminal is not
// UTF-8, an escape for what the locale does not print. They work byte by byte and keep no state
// between calls but a table built once, so a string may hold any bytes, zero included.
constexpr char32_t kReplacement = 0xFFFD;

// Judges the character, not the byte: byte 0x80 is the letter U+0402 in Windows-1251 and so no
// control, though U+0080 would be one.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Writes one to three bytes, so c has to be below 0x10000. U+0416 gives D0 96.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// ^@ to ^_ and ^?, as cat -v shows them; \xNN for the rest.
bool AppendEscaped(std::string& out, std::uint8_t byte) {
  if (byte < 0x20 || byte == 0x7F) {
    out += '^';
    // Flipping this bit turns 0x01 into 'A' and 0x7F into '?'.
    out += static_cast<char>(byte ^ 0x40);
    return true;
  }
  // Nothing was appended: the caller has to add the byte itself.
  if (byte < 0x80) return false;
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02x", byte);
  out += hex;
  return true;
}

}  // namespace

std::string Windows1251ToTerminalUtf8(const std::string& bytes) {
  // A preview can be a line of 64 KiB for each of a hundred candidates.
  static const std::array<std::string, 256> kShown = [] {
    std::array<std::string, 256> shown;
    for (int b = 0; b < 256; ++b) {
      const char32_t c = Windows1251Character(static_cast<std::uint8_t>(b));
      AppendUtf8(shown[b], IsControl(c) && c != '\t' ? kReplacement : c);
    }
    return shown;
  }();
  std::string out;
  // Two bytes are enough for a Cyrillic letter; a character such as U+20AC takes three, and the
  // string may then grow.
  out.reserve(bytes.size() * 2);
  for (const char byte : bytes) out += kShown[static_cast<std::uint8_t>(byte)];
  return out;
}

std::string Windows1251ToReadableUtf8(const std::string& bytes) {
  std::string out;
  for (const char byte : bytes) {
    const auto b = static_cast<std::uint8_t>(byte);
    const char32_t c = Windows1251Character(b);
    // IsControl has to be asked first: AppendEscaped takes every byte from 0x80 up, so Cyrillic
    // letters would come out as \xNN.
    if (!IsControl(c) || !AppendEscaped(out, b)) AppendUtf8(out, c);
  }
  return out;
}

std::string ReadableBytes(const std::string& bytes) {
  std::string out;
  for (const char byte : bytes) {
    // isprint is defined for unsigned char values and EOF only, and a plain char may be negative.
    const auto b = static_cast<std::uint8_t>(byte);
    if (std::isprint(b) || !AppendEscaped(out, b)) out += byte;
  }
  return out;
}

}  // namespace sorvel::recode
