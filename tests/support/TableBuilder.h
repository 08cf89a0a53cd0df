// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "table/SubstitutionTable.h"

// A table from pairs, as the loader would leave it.
inline void FillTable(sorvel::SubstitutionTable& table,
                      const std::vector<std::pair<unsigned char, unsigned char>>& pairs) {
  table.Clear();
  table.EntryCount = static_cast<std::int32_t>(pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    table.SourceChars[i + 1] = pairs[i].first;
    table.TargetChars[i + 1] = pairs[i].second;
  }
}

// The mapping by its definition: for every byte the whole table is scanned,
// each entry with that source writes its target; no entry, the byte itself.
inline std::string ScanWholeTable(const sorvel::SubstitutionTable& table, const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\x1a') break;
    bool found = false;
    for (std::int32_t i = 1; i <= table.EntryCount; ++i) {
      if (table.SourceChars[i] == static_cast<unsigned char>(c)) {
        out.push_back(static_cast<char>(table.TargetChars[i]));
        found = true;
      }
    }
    if (!found) out.push_back(c);
  }
  return out;
}
