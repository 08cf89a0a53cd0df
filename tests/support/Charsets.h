// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iconv.h>

#include <optional>
#include <stdexcept>
#include <string>

// `bytes` from one character set into another, as the system's iconv converts them.
inline std::string IconvConvert(const std::string& bytes, const char* to, const char* from,
                                const char* failure) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no charset");
  std::string in = bytes;
  std::string out(in.size() * 4 + 16, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error(failure);
  out.resize(out.size() - outLeft);
  return out;
}

// `utf8` in the 8-bit character set `charset`, as the system's iconv writes it.
inline std::string EncodeAs(const std::string& utf8, const char* charset) {
  return IconvConvert(utf8, charset, "UTF-8", "not encodable");
}

// The 8-bit `bytes` read in `charset` and written as UTF-8, as the system's
// iconv does.
inline std::string DecodeAs(const std::string& bytes, const char* charset) {
  return IconvConvert(bytes, "UTF-8", charset, "not decodable");
}

// The character of one byte of the 8-bit character set `charset`, as the
// system's iconv reads it; none where iconv has no character for the byte.
inline std::optional<char32_t> CharacterOfByte(unsigned char byte, const char* charset) {
  iconv_t cd = iconv_open("WCHAR_T", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no charset");
  char in = static_cast<char>(byte);
  wchar_t out = 0;
  char* inp = &in;
  char* outp = reinterpret_cast<char*>(&out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return std::nullopt;
  if (outLeft != 0) throw std::runtime_error("not one character");
  return static_cast<char32_t>(out);
}
