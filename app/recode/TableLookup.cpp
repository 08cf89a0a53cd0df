#include "TableLookup.h"

#include <algorithm>
#include <system_error>

#include "TableHead.h"
#include "ToolFailure.h"

namespace sorvel::recode {
namespace {

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::filesystem::path InstalledTablesFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (executable.parent_path() / SORVEL_TABLES_FROM_BIN).lexically_normal();
}

std::vector<InstalledTable> ListInstalledTables(UnreadableFolder unreadable) {
  std::vector<InstalledTable> tables;
  const std::filesystem::path folder = InstalledTablesFolder();
  std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory);
  std::filesystem::directory_iterator entries;
  if (!folder.empty()) entries = std::filesystem::directory_iterator(folder, error);
  if (error) {
    if (unreadable == UnreadableFolder::kListsNone) return tables;
    throw FileFailure{folder.empty() ? "/proc/self/exe" : folder.string(), error.message()};
  }
  for (const auto& entry : entries) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != ".txt" || !IsFile(path)) continue;
    tables.push_back({path.stem().string(), path, ReadTableHead(path).description});
  }
  std::sort(tables.begin(), tables.end(),
            [](const InstalledTable& a, const InstalledTable& b) { return a.name < b.name; });
  return tables;
}

std::string ResolveTable(const std::string& table) {
  // A folder (or a device) of that name in the current folder is no table:
  // the installed one is meant.
  if (table.empty() || table.find('/') != std::string::npos || IsFile(table)) return table;
  const std::filesystem::path folder = InstalledTablesFolder();
  if (folder.empty()) return table;
  for (const std::string& name : {table, table + ".txt"}) {
    if (IsFile(folder / name)) return (folder / name).string();
  }
  return table;
}

}  // namespace sorvel::recode
