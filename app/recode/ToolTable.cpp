#include "ToolTable.h"

#include "TableLookup.h"
#include "ToolFailure.h"
#include "table/TableLoader.h"

namespace sorvel::recode {

ToolTable LoadToolTable(const std::string& table) {
  ToolTable loaded;
  loaded.name = table;
  const std::string path = ResolveTable(table);
  AboutFile(table, [&] {
    TableFileSource file(path);
    HeadRecorder recorder(file);
    try {
      LoadSubstitutionTable(recorder, *loaded.table, loaded.displayText);
    } catch (const TableOverCapacity& failure) {
      loaded.overCapacityCount = failure.count();
    }
    loaded.head = recorder.head();
  });
  return loaded;
}

std::vector<std::string> HeadFindings(const ToolTable& table) {
  std::vector<std::string> findings;
  if (table.head.lfAlone) {
    findings.push_back(
        "its count line ends with LF alone; table lines must end with CR LF, "
        "so its pairs are not read as written");
  }
  if (table.overCapacityCount != 0) {
    findings.push_back("the count is " + std::to_string(table.overCapacityCount) +
                       "; only the first " + std::to_string(kTableCapacity) + " pairs are used");
  }
  return findings;
}

void WarnAboutTable(const ToolTable& table) {
  for (const std::string& text : HeadFindings(table)) Warn(table.name, text);
}

}  // namespace sorvel::recode
