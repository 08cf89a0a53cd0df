// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "ToolTable.h"

namespace sorvel::recode {

// One thing a user should know before trusting a table.
struct Finding {
  std::string table;  // the name of the table it concerns
  std::string text;
  // What the format allows and tables often mean (a byte kept, a byte that
  // becomes several): told, but no fault.
  bool note = false;
};

// What `table` holds, one finding each; with `reverse`, also the bytes that
// it does not give back.
std::vector<Finding> CheckTable(const ToolTable& table, const ToolTable* reverse);

// Pair numbers in ascending order, runs as first-last: "2, 5-9".
std::string PairRanges(const std::vector<std::int32_t>& pairs);

// "NAME: TEXT", or "NAME: note: TEXT", and a line end.
std::string FindingLine(const Finding& finding);

}  // namespace sorvel::recode
