// SPDX-License-Identifier: GPL-3.0-or-later
// The reports that are no conversion: help, version, the installed tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RecodeTexts.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

std::filesystem::path BuildTreeTables() {
  // The tool finds its tables from its own place: for /b/bin/sorvel-recode this gives
  // /b/share/sorvel/tables. lexically_normal takes out the "bin/.." by text alone, without asking
  // the file system, so that the string equals the path in the help.
  return (std::filesystem::path(SORVEL_RECODE).parent_path() / "../share/sorvel/tables")
      .lexically_normal();
}

TEST(RecodeCommandInfo, ShortAndLongHelpNameTheTablesFolder) {
  TempDir dir;
  const ToolResult help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: sorvel-recode [-t TABLE]... [-o OUTPUT] [INPUT...]\n"));
  // The " in " before and the line end after hold the path at both ends, so a longer path that
  // merely contains this one does not match.
  EXPECT_NE(help.out.find(" in " + BuildTreeTables().string() + "\n"), std::string::npos)
      << help.out;
  const ToolResult shortHelp = RunTool({"-h"});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
}

TEST(RecodeCommandInfo, VersionNamesTheProjectVersionAndTheLicence) {
  TempDir dir;
  for (const char* option : {"--version", "-V"}) {
    const ToolResult version = RunTool({option});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out,
              "sorvel-recode (sorvel) " SORVEL_PROJECT_VERSION
              "\n"
              "Copyright (C) 2026 the sorvel developers\n"
              "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n")
        << option;
  }
}

TEST(RecodeCommandInfo, ListTablesNamesEveryInstalledTableWithItsDescription) {
  TempDir dir;
  const ToolResult r = RunTool({"--list-tables"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SORVEL_EXAMPLE_TABLES)) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  }
  // directory_iterator gives its entries in no set order. Sorting makes the comparison below also
  // require the tool to list its tables in byte order.
  std::sort(names.begin(), names.end());
  std::vector<std::string> listed;
  std::istringstream lines(r.out);
  // The name is what stands before the first space of a line. Every line counts as a table, so a
  // heading in the list would fail the test.
  for (std::string line; std::getline(lines, line);)
    listed.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(listed, names);
  EXPECT_NE(r.out.find("koi8-r_to_cp1251        KOI8-R -> WINDOWS-1251, made by generate.py from "
                       "iconv\n"),
            std::string::npos)
      << r.out;
}

// A copy of the executable with no share/sorvel/tables beside its folder.
TEST(RecodeCommandInfo, ListTablesWithoutTheFolderIsAFailure) {
  TempDir dir;
  std::filesystem::create_directory("bin");
  std::filesystem::copy_file(SORVEL_RECODE, "bin/sorvel-recode");
  // The copy is run from bin, so it looks for share/sorvel/tables beside that folder, in the
  // temporary folder, where nothing made it.
  const ToolResult r = RunTool({"--list-tables"}, "",
                               Streams{.program = (dir.path() / "bin/sorvel-recode").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "sorvel-recode: " + (dir.path() / "share/sorvel/tables").string() +
                       ": No such file or directory\n");
}

TEST(RecodeCommandInfo, FailedWriteOfEveryReportIsReported) {
  TempDir dir;
  // --show-table and --check-table are given no -t and read this file; without it they would fail
  // over the table and not over the write.
  WriteFileBytes("tab.txt", kSampleTable);
  for (const char* option : {"--help", "-V", "--list-tables", "--show-table", "--check-table"}) {
    // /dev/full can be opened, but each write to it fails with ENOSPC. A short report may stay in
    // a buffer until the end, so the failure may first show when that is flushed.
    const ToolResult r = RunTool({option}, "", "/dev/full");
    // --check-table tells trouble from findings, as cmp and diff do.
    EXPECT_EQ(r.status, std::string(option) == "--check-table" ? 2 : 1) << option;
    EXPECT_EQ(r.err, "sorvel-recode: standard output: No space left on device\n") << option;
  }
}

}  // namespace
