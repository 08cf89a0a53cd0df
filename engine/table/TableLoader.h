// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "io/ByteSource.h"
#include "io/Descriptor.h"
#include "table/SubstitutionTable.h"

namespace sorvel {

// Fills `table` from the "tab.txt" content of `source` and builds the text that
// lists its pairs. On a failure the table and the text keep what was read so
// far (both empty when the count itself failed) and the failure is thrown.
void LoadSubstitutionTable(ByteSource& source, SubstitutionTable& table, std::string& displayText);

// The same from a file; opening it fails with the system's reason. A file that
// is no regular file (a device, a pipe) is read up to kTableStreamLimit bytes.
// `mayWait` false refuses a pipe ("Invalid filename"): a window must never wait
// for a writer that may not come.
void LoadSubstitutionTableFile(const std::string& path, SubstitutionTable& table,
                               std::string& displayText, bool mayWait = true);

inline constexpr std::uint64_t kTableStreamLimit = std::uint64_t{256} << 20;
std::string TableStreamTooLongText();

// The content of a table file, opened and bounded as above: what the function
// above reads, for a caller that also needs to see the bytes as they are read.
class TableFileSource : public ByteSource {
 public:
  explicit TableFileSource(const std::string& path, bool mayWait = true);
  std::size_t Read(std::span<std::uint8_t> dst) override;

 private:
  UniqueFd fd_;
  std::uint64_t left_;
};

// The failure of a count above the table's capacity.
std::string TableOverCapacityText(std::int64_t count);

}  // namespace sorvel
