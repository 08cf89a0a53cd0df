#pragma once

#include <memory>
#include <string>

#include "SubstitutionTable.h"
#include "TableHead.h"

namespace sorvel::recode {

// A table as the tool loads it for -t (or --reverse) TABLE.
struct ToolTable {
  std::string name;  // as the user gave it: failures and warnings name it so
  std::unique_ptr<SubstitutionTable> table = std::make_unique<SubstitutionTable>();
  std::string displayText;
  TableHead head;
  std::int64_t overCapacityCount = 0;  // the count of the file when above the capacity, else 0
};

// Loads TABLE (a file or an installed table's name); throws FileFailure. A
// count above the capacity is no failure here: the first pairs are loaded.
ToolTable LoadToolTable(const std::string& table);

// The warnings on standard error for what loads other than it looks.
void WarnAboutTable(const ToolTable& table);

// The texts of those findings.
std::string LfAloneText();
std::string OverCapacityText(std::int64_t count);

}  // namespace sorvel::recode
