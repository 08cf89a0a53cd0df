// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableHead.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "io/Descriptor.h"
#include "io/Failure.h"
#include "table/TableTextReader.h"

namespace sorvel::recode {
namespace {

// As much of a table as its head is looked for in.
constexpr std::size_t kHeadBytes = 4096;

}  // namespace

// Goes over the bytes once: blanks and controls, the count, the spaces and tabs behind it, then
// the description up to CR or LF. "12 Greek \r\n" gives "Greek" with lfAlone false; "12\n" gives
// an empty description with lfAlone true.
TableHead ParseTableHead(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  // Tested before each look at bytes[at], so a head cut short by the end of the span or by byte 26
  // is never read past.
  const auto ended = [&] { return at == bytes.size() || bytes[at] == kEndOfContent; };
  while (!ended() && bytes[at] <= 32) ++at;
  while (!ended() && bytes[at] > 32) ++at;
  while (!ended() && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
  TableHead head;
  const std::size_t start = at;
  while (!ended() && bytes[at] != '\r' && bytes[at] != '\n') ++at;
  head.description.assign(bytes.begin() + start, bytes.begin() + at);
  while (!head.description.empty() &&
         (head.description.back() == ' ' || head.description.back() == '\t')) {
    head.description.pop_back();
  }
  head.lfAlone = !ended() && bytes[at] == '\n';
  return head;
}

TableHead ReadTableHead(const std::filesystem::path& path) {
  std::array<std::uint8_t, kHeadBytes> first{};
  std::size_t n = 0;
  try {
    const UniqueFd fd = OpenFile(path.string(), O_RDONLY);
    // A read may give fewer bytes than asked for, so it goes on until the buffer is full or a read
    // gives 0.
    for (std::size_t got;
         n < first.size() && (got = ReadSome(fd.get(), std::span(first).subspan(n))) > 0;) {
      n += got;
    }
  } catch (const Failure&) {
    // A read that fails halfway also ends here, and the bytes it had are dropped.
    return {};
  }
  return ParseTableHead(std::span(first).first(n));
}

std::size_t HeadRecorder::Read(std::span<std::uint8_t> dst) {
  const std::size_t n = source_.Read(dst);
  // With 4000 bytes kept and 500 read, 96 more are taken; from then on this is 0. The reader gets
  // all n bytes either way.
  const std::size_t kept = std::min(n, kHeadBytes - first_.size());
  first_.insert(first_.end(), dst.begin(), dst.begin() + static_cast<std::ptrdiff_t>(kept));
  return n;
}

}  // namespace sorvel::recode
