#include "Tool.h"

#include <optional>

#include "CheckTable.h"
#include "CommandLine.h"
#include "FileConversion.h"
#include "GuessCommand.h"
#include "StandardStreams.h"
#include "TableLookup.h"
#include "ToolFailure.h"
#include "ToolTable.h"

namespace sorvel::recode {
namespace {

std::string TableList() {
  const auto tables = ListInstalledTables(UnreadableFolder::kFails);
  std::size_t width = 0;
  for (const auto& t : tables) width = std::max(width, t.name.size());
  std::string text;
  for (const auto& t : tables) {
    text += t.name + std::string(width - t.name.size() + 2, ' ') + t.description + "\n";
  }
  return text;
}

// In the form of the GNU tools, which scripts and packagers read.
std::string VersionText() {
  return std::string(kProgram) + " (sorvel) " + SORVEL_VERSION +
         "\n"
         "Copyright (C) 2026 the sorvel developers\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

int Check(const Options& options) {
  const ToolTable table = LoadToolTable(options.table);
  std::optional<ToolTable> reverse;
  if (options.reverse) reverse = LoadToolTable(*options.reverse);
  const auto findings = CheckTable(table, reverse ? &*reverse : nullptr);
  std::string text;
  for (const std::string& line : findings) text += line + "\n";
  WriteStandardOutput(text);
  return findings.empty() ? 0 : 1;
}

int Run(const Options& options) {
  switch (options.mode) {
    case Mode::kHelp:
      WriteStandardOutput(HelpText());
      return 0;
    case Mode::kVersion:
      WriteStandardOutput(VersionText());
      return 0;
    case Mode::kListTables:
      WriteStandardOutput(TableList());
      return 0;
    case Mode::kCheckTable:
      return Check(options);
    case Mode::kGuess:
      return RunGuess(options);
    case Mode::kAuto:
      return RunAuto(options);
    case Mode::kShowTable: {
      const ToolTable table = LoadToolTable(options.table);
      WarnAboutTable(table);
      WriteStandardOutput(table.displayText);
      return 0;
    }
    case Mode::kRecode: {
      const ToolTable table = LoadToolTable(options.table);
      WarnAboutTable(table);
      ConvertFiles(options.inputs, options.output, *table.table);
      return 0;
    }
  }
  return 0;
}

}  // namespace
}  // namespace sorvel::recode

int RunTool(int argc, char** argv) {
  using namespace sorvel::recode;
  const std::optional<Options> options = ParseCommandLine(argc, argv);
  if (!options) return 2;
  try {
    return Run(*options);
  } catch (const FileFailure& failure) {
    Report(failure);
    return 1;
  }
}
