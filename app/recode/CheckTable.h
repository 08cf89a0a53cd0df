#pragma once

#include <string>
#include <vector>

#include "ToolTable.h"

namespace sorvel::recode {

// What a user should know before trusting `table`, one finding a line, each
// naming the table it concerns; with `reverse`, also the bytes that it does
// not give back. Empty when nothing was found.
std::vector<std::string> CheckTable(const ToolTable& table, const ToolTable* reverse);

}  // namespace sorvel::recode
