// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "InstalledFolders.h"

namespace sorvel::recode {

// The name that stands for no table: the bytes stay as they are.
inline constexpr const char* kNoTable = "-";

// The ready-made tables' names: SET_to_cp1251 into Windows-1251, SET_to_utf-8
// into UTF-8.
inline constexpr const char* kWindows1251TableSuffix = "_to_cp1251";
inline constexpr const char* kUtf8TableSuffix = "_to_utf-8";
inline constexpr const char* kWindows1251ToUtf8 = "cp1251_to_utf-8";

// A ready-made table of the installed tables folder.
struct InstalledTable {
  std::string name;  // the file name without ".txt": what -t accepts
  std::filesystem::path path;
  std::string description;  // the rest of the table's count line
};

// What listing does with a folder that cannot be read.
enum class UnreadableFolder { kListsNone, kFails };

// The *.txt tables of that folder, by name. kFails throws a FileFailure that
// names the folder.
std::vector<InstalledTable> ListInstalledTables(
    UnreadableFolder unreadable = UnreadableFolder::kListsNone);

// The file -t TABLE reads: TABLE itself when it holds a slash or names a
// regular file in the current folder; otherwise TABLE, then TABLE.txt, in the installed
// tables folder; TABLE itself when neither is there, so that opening it
// reports the missing file by the name the user gave.
std::string ResolveTable(const std::string& table);

// The tables that -t TABLE names, in run order: TABLE itself where it names
// a table (or is "-"); otherwise its parts between commas, each part as long
// as it can be while it still names a table. A part that names none stays
// alone, so that loading it reports it.
std::vector<std::string> ChainOf(const std::string& table);

// TABLE names no file and was looked up in the installed tables folder.
bool LookedUpInVain(const std::string& table);

}  // namespace sorvel::recode
