// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/SubstitutionTable.h"

#include <algorithm>

namespace sorvel {

// Keeps the process's one table, made empty on first use, and bounds its count to what the arrays
// hold.
std::int32_t SubstitutionTable::StoredEntries() const {
  return std::clamp(EntryCount, std::int32_t{0}, kTableCapacity);
}

void SubstitutionTable::Clear() {
  EntryCount = 0;
  SourceChars.fill(0);
  TargetChars.fill(0);
}

SubstitutionTable& ModuleSubstitutionTable() {
  static SubstitutionTable table;
  return table;
}

}  // namespace sorvel
