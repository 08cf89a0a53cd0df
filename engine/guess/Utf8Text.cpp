// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/Utf8Text.h"

namespace sorvel {
namespace {

bool IsTextControl(std::uint8_t byte) {
  return byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r' ||
         byte == 0x1B;
}

// The length of the sequence that `lead` starts and the range of its second
// byte, which rules out overlong forms, surrogates and what lies past U+10FFFF.
struct Lead {
  std::size_t length;
  std::uint8_t low, high;
};

Lead LeadOf(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

bool IsUtf8Text(std::span<const std::uint8_t> bytes, bool wholeInput) {
  bool beyondAscii = false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::uint8_t byte = bytes[at];
    if (byte < 0x80) {
      if (byte < 0x20 && !IsTextControl(byte)) return false;
      if (byte == 0x7F) return false;
      ++at;
      continue;
    }
    const Lead lead = LeadOf(byte);
    if (lead.length == 0) return false;
    for (std::size_t i = 1; i < lead.length; ++i) {
      if (at + i == bytes.size()) return !wholeInput && beyondAscii;
      const std::uint8_t next = bytes[at + i];
      const bool fits =
          i == 1 ? next >= lead.low && next <= lead.high : next >= 0x80 && next <= 0xBF;
      if (!fits) return false;
    }
    beyondAscii = true;
    at += lead.length;
  }
  return beyondAscii;
}

}  // namespace sorvel
