// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "io/ByteSource.h"

namespace sorvel {

inline constexpr std::uint8_t kEndOfContent = 26;  // Ctrl+Z

// Reads "tab.txt" the way its format is defined: CR ends a line (an LF right
// after it belongs to that line end), and the first byte 26 ends the content.
class TableTextReader {
 public:
  explicit TableTextReader(ByteSource& source);

  // The next byte; at the end of the content 26, without advancing.
  std::uint8_t ReadByte();
  // Skips bytes 0..32, then reads a token of at most 32 bytes from 33 up.
  // 0 when the content ends first; nullopt for a token that is no number.
  std::optional<std::int32_t> ReadInteger();
  // Consumes the rest of the line, its CR and an LF directly after it.
  void SkipLine();

 private:
  bool AtEnd();
  std::uint8_t Peek() { return buffer_[pos_]; }  // only after !AtEnd()

  ByteSource& source_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool ended_ = false;
};

// The integer syntax of the count: [+|-]decimal within 32 bits, or up to 8 hex
// digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit pattern.
std::optional<std::int32_t> ParseCountToken(std::string_view token);

}  // namespace sorvel
