// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableLookup.h"

#include <algorithm>
#include <system_error>

#include "TableHead.h"
#include "ToolFailure.h"

namespace sorvel::recode {
namespace {

// Finds table files by the names given to -t and lists the installed ones. ResolveTable turns a
// name into a path; ChainOf asks through NamesATable whether a comma parts two tables or belongs
// to a file's name. The existence checks take an error_code, so a path that cannot be examined
// counts as not there and does not throw. Nothing is cached: the answers follow the file system
// and the current folder at the time of the call.
bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// A pipe or a device counts: -t reads those too.
bool NamesATable(const std::string& table) {
  std::error_code error;
  return table == kNoTable || std::filesystem::exists(ResolveTable(table), error);
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // For the last part comma is npos, and npos - start is still enough for substr to take all
    // that is left. "a,,b" gives three parts, the middle one empty; an empty text gives one empty
    // part.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

std::vector<InstalledTable> ListInstalledTables(UnreadableFolder unreadable) {
  std::vector<InstalledTable> tables;
  const std::filesystem::path folder = InstalledTablesFolder();
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    if (unreadable == UnreadableFolder::kListsNone) return tables;
    throw FileFailure{folder.string(), error.message()};
  }
  for (const auto& entry : entries) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != ".txt" || !IsFile(path)) continue;
    // A table that cannot be read is still listed, with an empty description.
    tables.push_back({path.stem().string(), path, ReadTableHead(path).description});
  }
  // The directory iterator gives its entries in no set order.
  std::sort(tables.begin(), tables.end(),
            [](const InstalledTable& a, const InstalledTable& b) { return a.name < b.name; });
  return tables;
}

std::string ResolveTable(const std::string& table) {
  // A folder (or a device) of that name in the current folder is no table:
  // the installed one is meant.
  if (table.empty() || table.find('/') != std::string::npos || IsFile(table)) return table;
  const std::filesystem::path folder = InstalledTablesFolder();
  for (const std::string& name : {table, table + ".txt"}) {
    if (IsFile(folder / name)) return (folder / name).string();
  }
  return table;
}

std::vector<std::string> ChainOf(const std::string& table) {
  if (NamesATable(table) || table.find(',') == std::string::npos) return {table};
  const std::vector<std::string> parts = SplitAtCommas(table);
  // With an empty part, as in "a,,b" or "a,", the text stays whole, so that loading it reports it
  // as the user wrote it.
  if (std::find(parts.begin(), parts.end(), "") != parts.end()) return {table};
  std::vector<std::string> chain;
  for (std::size_t first = 0; first < parts.size();) {
    std::size_t last = parts.size() - 1;
    std::string name;
    // The longest join is tried first and loses parts from its end. Where only "a,b" and "c"
    // exist, "a,b,c" is refused, "a,b" is taken and the next round starts at "c". The test last ==
    // first comes before the lookup and ends the loop even for a part that names nothing, so a
    // round takes at least one part.
    for (;; --last) {
      name = parts[first];
      for (std::size_t i = first + 1; i <= last; ++i) name += "," + parts[i];
      if (last == first || NamesATable(name)) break;
    }
    chain.push_back(name);
    first = last + 1;
  }
  return chain;
}

bool LookedUpInVain(const std::string& table) {
  std::error_code error;
  return table.find('/') == std::string::npos &&
         !std::filesystem::exists(ResolveTable(table), error);
}

}  // namespace sorvel::recode
