#include "TableLookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "TableHead.h"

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

std::vector<InstalledTable> ListInstalledTables() {
  std::vector<InstalledTable> tables;
  std::error_code error;
  const std::filesystem::path folder = InstalledTablesFolder();
  if (folder.empty()) return tables;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != ".txt" || !IsFile(path)) continue;
    tables.push_back({path.stem().string(), path, ReadTableHead(path).description});
  }
  std::sort(tables.begin(), tables.end(),
            [](const InstalledTable& a, const InstalledTable& b) { return a.name < b.name; });
  return tables;
}

std::string ResolveTable(const std::string& table) {
  struct stat st {};
  if (table.empty() || table.find('/') != std::string::npos || ::stat(table.c_str(), &st) == 0) {
    return table;
  }
  const std::filesystem::path folder = InstalledTablesFolder();
  if (folder.empty()) return table;
  for (const std::string& name : {table, table + ".txt"}) {
    if (IsFile(folder / name)) return (folder / name).string();
  }
  return table;
}

}  // namespace sorvel::recode
