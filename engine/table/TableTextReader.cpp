// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/TableTextReader.h"

#include <limits>
#include <string>

namespace sorvel {
namespace {

// Turns a byte source into single bytes, integers and skipped lines. Reading goes through one
// buffer that AtEnd() refills when pos_ reaches len_, so buffer_[pos_] may be read only after
// AtEnd() has returned false. ReadInteger() cuts out a token and leaves its syntax to
// ParseCountToken(), which picks hex or decimal by prefix.
constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kMaxTokenLength = 32;
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kLastBlank = 32;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t pattern = 0;
  for (char c : digits) {
    const int v = HexDigitValue(c);
    if (v < 0) return std::nullopt;
    pattern = pattern << 4 | static_cast<std::uint32_t>(v);
  }
  // Eight digits can set the top bit: "FFFFFFFF" becomes -1.
  return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ParseDecimal(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  // The limit is a magnitude: 2147483648 after a minus, else 2147483647. Widening to 64 bits comes
  // first because negating the 32-bit minimum would overflow.
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checking after each digit keeps value small enough for 64 bits, however long the token is.
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> ParseCountToken(std::string_view token) {
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (token.starts_with(prefix)) return ParseHex(token.substr(prefix.size()));
  }
  return ParseDecimal(token);
}

TableTextReader::TableTextReader(ByteSource& source) : source_(source), buffer_(kReadBlock) {}

bool TableTextReader::AtEnd() {
  if (ended_) return true;
  if (pos_ == len_) {
    len_ = source_.Read(buffer_);
    pos_ = 0;
  }
  // ended_ stays set, so the source is not read again once it returned nothing or byte 26 came up.
  ended_ = len_ == 0 || buffer_[pos_] == kEndOfContent;
  return ended_;
}

std::uint8_t TableTextReader::ReadByte() {
  if (AtEnd()) return kEndOfContent;
  return buffer_[pos_++];
}

std::optional<std::int32_t> TableTextReader::ReadInteger() {
  while (!AtEnd() && Peek() <= kLastBlank) ++pos_;
  if (AtEnd()) return 0;
  std::string token;
  // A longer token is cut here; its remaining bytes stay for the next read.
  while (token.size() < kMaxTokenLength && !AtEnd() && Peek() > kLastBlank) {
    token.push_back(static_cast<char>(buffer_[pos_++]));
  }
  return ParseCountToken(token);
}

void TableTextReader::SkipLine() {
  while (!AtEnd()) {
    if (buffer_[pos_++] == kCr) {
      // AtEnd() also refills, so an LF is found even when its CR was the last byte of a block.
      if (!AtEnd() && Peek() == kLf) ++pos_;
      return;
    }
  }
}

}  // namespace sorvel
