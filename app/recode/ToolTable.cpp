// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolTable.h"

#include "CommandLine.h"
#include "Messages.h"
#include "TableLookup.h"
#include "ToolFailure.h"
#include "guess/Utf8Repairs.h"
#include "table/TableLoader.h"

namespace sorvel::recode {

// Loads the tables that the user names and words what is odd in their heads. A HeadRecorder stands
// between the file and the loader, so the head can be parsed after loading without a second read.
// LoadTableChain and LoadSingleTable both build on LoadToolTable but treat "-" differently: a
// chain drops it, a single table becomes an empty one. Loading prints no warning; callers ask for
// that with WarnAboutTable.
ToolTable LoadToolTable(const std::string& table) {
  ToolTable loaded;
  loaded.name = table;
  const std::string path = ResolveTable(table);
  try {
    AboutFile(table, [&] {
      TableFileSource file(path);
      HeadRecorder recorder(file);
      try {
        LoadSubstitutionTable(recorder, *loaded.table, loaded.displayText);
      } catch (const TableOverCapacity& failure) {
        // Caught within the action, so that loading goes on to the head and the table stays in
        // use; the count is kept for HeadFindings.
        loaded.overCapacityCount = failure.count();
      }
      loaded.head = recorder.head();
    });
  } catch (FileFailure& failure) {
    // Caught by reference, so that the plain throw below passes on the lengthened text; a change
    // to a copy would be lost.
    if (LookedUpInVain(table)) failure.text += "; " + Format(_("see '%s --list-tables'"), kProgram);
    throw;
  }
  return loaded;
}

std::vector<ToolTable> LoadTableChain(const std::vector<std::string>& tables) {
  std::vector<ToolTable> chain;
  for (const std::string& given : tables) {
    for (const std::string& table : ChainOf(given)) {
      // {"-"} gives an empty chain: no table, and the bytes stay as they are.
      if (table != kNoTable) chain.push_back(LoadToolTable(table));
    }
  }
  return chain;
}

ToolTable LoadSingleTable(const std::string& table) {
  // Asked first, since a repair's name would otherwise be looked up as a file and reported as
  // missing.
  if (RepairNamed(table)) {
    throw UsageFailure{
        Format(_("'%s' repairs UTF-8 text and is no table: it has no pairs"), table.c_str())};
  }
  if (ChainOf(table).size() > 1) {
    throw UsageFailure{Format(_("'%s' is a chain of tables: give one table"), table.c_str())};
  }
  if (table != kNoTable) return LoadToolTable(table);
  ToolTable none;
  none.name = table;
  none.displayText = " ";  // what the display of a table without pairs holds
  return none;
}

std::vector<std::string> HeadFindings(const ToolTable& table) {
  std::vector<std::string> findings;
  if (table.head.lfAlone) {
    findings.push_back(
        _("its count line ends with LF alone; table lines must end with CR LF, "
          "so its pairs are not read as written"));
  }
  if (table.overCapacityCount != 0) {
    findings.push_back(Format(_("the count is %lld; only the first %d pairs are used"),
                              static_cast<long long>(table.overCapacityCount), kTableCapacity));
  }
  return findings;
}

void WarnAboutTable(const ToolTable& table) {
  for (const std::string& text : HeadFindings(table)) Warn(table.name, text);
}

}  // namespace sorvel::recode
