#include "Windows1251Text.h"

#include <cstdint>

#include "charset/Windows1251.h"

namespace sorvel::recode {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t c) { return (c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0); }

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

}  // namespace

std::string Windows1251ToTerminalUtf8(const std::string& bytes) {
  std::string out;
  for (const char byte : bytes) {
    const char32_t c = Windows1251Character(static_cast<std::uint8_t>(byte));
    AppendUtf8(out, IsControl(c) ? kReplacement : c);
  }
  return out;
}

}  // namespace sorvel::recode
