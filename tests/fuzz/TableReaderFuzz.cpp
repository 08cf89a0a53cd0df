// SPDX-License-Identifier: GPL-3.0-or-later
// The "tab.txt" reader on any bytes: stays inside its arrays (the sanitizers
// watch), ends, and leaves a table and display text that agree.
#include <cstdlib>
#include <memory>
#include <string>

#include "io/ByteSource.h"
#include "io/Failure.h"
#include "table/TableLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto table = std::make_unique<sorvel::SubstitutionTable>();
  std::string display;
  sorvel::MemorySource source({data, size});
  try {
    sorvel::LoadSubstitutionTable(source, *table, display);
  } catch (const sorvel::Failure&) {
  }
  if (table->EntryCount > sorvel::kTableCapacity) std::abort();
  const std::size_t entries = static_cast<std::size_t>(table->StoredEntries());
  if (display.size() > 1 + 4 * entries) std::abort();
  if (display.find('\0') != std::string::npos) std::abort();
  return 0;
}
