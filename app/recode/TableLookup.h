#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sorvel::recode {

// A ready-made table of the installed tables folder.
struct InstalledTable {
  std::string name;  // the file name without ".txt": what -t accepts
  std::filesystem::path path;
  std::string description;  // the rest of the table's count line
};

// share/sorvel/tables beside the executable's bin folder; in the build tree
// that name leads to the source tree's examples/tables. Empty when the
// executable cannot be found.
std::filesystem::path InstalledTablesFolder();

// What listing does with a folder that cannot be read.
enum class UnreadableFolder { kListsNone, kFails };

// The *.txt tables of that folder, by name. kFails throws a FileFailure that
// names the folder (or the executable when that cannot be found).
std::vector<InstalledTable> ListInstalledTables(
    UnreadableFolder unreadable = UnreadableFolder::kListsNone);

// The file -t TABLE reads: TABLE itself when it holds a slash or names a
// regular file in the current folder; otherwise TABLE, then TABLE.txt, in the installed
// tables folder; TABLE itself when neither is there, so that opening it
// reports the missing file by the name the user gave.
std::string ResolveTable(const std::string& table);

}  // namespace sorvel::recode
