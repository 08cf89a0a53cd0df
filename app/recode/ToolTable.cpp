#include "ToolTable.h"

#include "TableLoader.h"
#include "TableLookup.h"
#include "ToolFailure.h"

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

std::string LfAloneText() {
  return "its count line ends with LF alone; table lines must end with CR LF, "
         "so its pairs are not read as written";
}

std::string OverCapacityText(std::int64_t count) {
  return "the count is " + std::to_string(count) + "; only the first " +
         std::to_string(kTableCapacity) + " pairs are used";
}

void WarnAboutTable(const ToolTable& table) {
  if (table.head.lfAlone) Warn(table.name, LfAloneText());
  if (table.overCapacityCount != 0) Warn(table.name, OverCapacityText(table.overCapacityCount));
}

}  // namespace sorvel::recode
