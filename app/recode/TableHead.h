// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "io/ByteSource.h"

namespace sorvel::recode {

// What the first line of a table file says beyond its count.
struct TableHead {
  std::string description;  // the text after the count, without its line end
  bool lfAlone = false;     // the count line ends with LF and no CR before it
};

// From the first bytes of a table's content, by the format's rules: blanks
// before the count are skipped, and byte 26 ends the content.
TableHead ParseTableHead(std::span<const std::uint8_t> bytes);

// The same from a file; a file that cannot be read gives an empty head.
TableHead ReadTableHead(const std::filesystem::path& path);

// Passes a table's content on to its reader and keeps the first bytes, so the
// head comes from the same read: a pipe cannot be read twice.
class HeadRecorder : public ByteSource {
 public:
  explicit HeadRecorder(ByteSource& source) : source_(source) {}
  std::size_t Read(std::span<std::uint8_t> dst) override;
  TableHead head() const { return ParseTableHead(first_); }

 private:
  ByteSource& source_;
  std::vector<std::uint8_t> first_;
};

}  // namespace sorvel::recode
