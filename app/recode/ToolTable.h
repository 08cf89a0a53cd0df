// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TableHead.h"
#include "table/SubstitutionTable.h"

namespace sorvel::recode {

// A table as the tool loads it for -t (or --reverse) TABLE.
struct ToolTable {
  std::string name;  // as the user gave it: failures and warnings name it so
  std::unique_ptr<SubstitutionTable> table = std::make_unique<SubstitutionTable>();
  std::string displayText;
  TableHead head;
  std::int64_t overCapacityCount = 0;  // the count of the file when above the capacity, else 0
};

// Loads TABLE (a file or an installed table's name); throws FileFailure, which
// points to --list-tables where a name was looked up in vain. A count above
// the capacity is no failure here: the first pairs are loaded.
ToolTable LoadToolTable(const std::string& table);

// The tables of every -t given, in run order: each one's chain, without "-".
std::vector<ToolTable> LoadTableChain(const std::vector<std::string>& tables);

// The one table of --show-table or --check-table: "-" is an empty table; a
// chain is wrong usage (UsageFailure).
ToolTable LoadSingleTable(const std::string& table);

// What in the table's head makes it load other than it looks, one text each.
std::vector<std::string> HeadFindings(const ToolTable& table);

// Those findings as warnings on standard error.
void WarnAboutTable(const ToolTable& table);

}  // namespace sorvel::recode
