// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tool.h"

#include <unistd.h>

#include <optional>

#include "CheckTable.h"
#include "CommandLine.h"
#include "FileConversion.h"
#include "GuessCommand.h"
#include "LicenceText.h"
#include "Messages.h"
#include "RepairConversion.h"
#include "StandardStreams.h"
#include "TableLookup.h"
#include "ToolFailure.h"
#include "ToolTable.h"
#include "Windows1251Text.h"
#include "table/TableTextReader.h"

namespace sorvel::recode {
namespace {

// Carries out the parsed command line and turns the outcome into an exit status. RunTool parses,
// Run picks one action by the mode, and a failure that an action throws is reported in RunTool;
// Check catches its FileFailure itself, since status 1 means findings there. To recode, the -t
// values are split into one list of parts, a repair is taken off its front, and the tables are
// loaded and warned about before the conversion starts.
std::string TableList() {
  const auto tables = ListInstalledTables(UnreadableFolder::kFails);
  std::size_t width = 0;
  for (const auto& t : tables) width = std::max(width, t.name.size());
  std::string text;
  for (const auto& t : tables) {
    // The longest name gets two spaces behind it and the others more, so that the descriptions
    // line up: names of 10 and 7 bytes get 2 and 5.
    text += t.name + std::string(width - t.name.size() + 2, ' ') + t.description + "\n";
  }
  return text;
}

std::string VersionText() {
  return std::string(kProgram) + " (sorvel) " + SORVEL_VERSION + "\n" + kLicenceText;
}

// Like cmp and diff: 0 nothing found, 1 findings, 2 trouble.
int Check(const Options& options) {
  try {
    const ToolTable table = LoadSingleTable(SingleTable(options));
    std::optional<ToolTable> reverse;
    if (options.reverse) reverse = LoadSingleTable(*options.reverse);
    std::string text;
    bool faults = false;
    for (const Finding& finding : CheckTable(table, reverse ? &*reverse : nullptr)) {
      text += FindingLine(finding);
      // A note is printed like the rest but leaves the status at 0.
      faults = faults || !finding.note;
    }
    WriteStandardOutput(text);
    return faults ? 1 : 0;
  } catch (const FileFailure& failure) {
    // A failed write of the findings ends here too. A UsageFailure passes on to RunTool, which
    // gives 2 as well.
    Report(failure);
    return 2;
  }
}

std::string ShownTable(const std::string& display, TextForm form) {
  switch (form) {
    case TextForm::kRaw:
      // No line end is added, so the output is the display text byte for byte.
      return display;
    case TextForm::kUtf8:
      return Windows1251ToReadableUtf8(display) + "\n";
    case TextForm::kByTerminal:
      break;
  }
  // A file or a pipe gets the bytes as they are; only a terminal needs them made readable, in the
  // encoding of its locale.
  if (!::isatty(STDOUT_FILENO)) return display + "\n";
  return (LocaleIsUtf8() ? Windows1251ToReadableUtf8(display) : ReadableBytes(display)) + "\n";
}

// A byte 26 that a table writes ends the input of the next table, as it
// would between two runs in a pipe.
void WarnAboutEndsInChain(const std::vector<ToolTable>& chain) {
  // The last table is left out, since no other reads what it writes. Written as t + 1, the test
  // also holds for an empty chain, where size() - 1 would wrap around.
  for (std::size_t t = 0; t + 1 < chain.size(); ++t) {
    const SubstitutionTable& table = *chain[t].table;
    std::vector<std::int32_t> pairs;
    for (std::int32_t i = 1; i <= table.StoredEntries(); ++i) {
      // A pair that replaces byte 26 itself is passed over: that byte already ends the input of
      // its own table, so the pair does not come to write anything.
      if (table.TargetChars[i] == kEndOfContent && table.SourceChars[i] != kEndOfContent) {
        pairs.push_back(i);
      }
    }
    if (pairs.empty()) continue;
    Warn(chain[t].name,
         Format(Plural("pair %s writes byte 26 (Ctrl+Z), which ends the input of the next table "
                       "of the chain",
                       "pairs %s write byte 26 (Ctrl+Z), which ends the input of the next table "
                       "of the chain",
                       pairs.size()),
                PairRanges(pairs).c_str()));
  }
}

int Convert(const Options& options) {
  std::vector<std::string> parts;
  // The conditional gives a vector by value, which the loop keeps alive, so `given` stays valid to
  // its end.
  for (const std::string& given :
       options.tables.empty() ? std::vector<std::string>{kDefaultTable} : options.tables) {
    // Split before TakeRepair, which compares whole parts: "utf-8:cp1251,x" has to become two
    // parts for the repair to be found. All the -t values go into one list, so a repair in the
    // second -t is not first and is refused.
    for (const std::string& part : ChainOf(given)) parts.push_back(part);
  }
  const std::optional<MisreadSet> repair = TakeRepair(parts);
  const std::vector<ToolTable> chain = LoadTableChain(parts);
  std::vector<const SubstitutionTable*> tables;
  for (const ToolTable& table : chain) {
    WarnAboutTable(table);
    // `tables` only borrows from `chain`, which therefore has to live until the conversion
    // returns.
    tables.push_back(table.table.get());
  }
  WarnAboutEndsInChain(chain);
  if (repair) {
    // One object serves as the bytes to read and as the chain that places a fault, so that an
    // offset means the same to both.
    InputChain input(options.inputs, options.output == "-");
    return RepairFiles(input, input, options.inputs, options.output, *repair, tables) ? 0 : 1;
  }
  return ConvertFiles(options.inputs, options.output, tables) ? 0 : 1;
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
      const ToolTable table = LoadSingleTable(SingleTable(options));
      WarnAboutTable(table);
      WriteStandardOutput(ShownTable(table.displayText, options.form));
      return 0;
    }
    case Mode::kRecode:
      return Convert(options);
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
  } catch (const UsageFailure& failure) {
    ReportWrongUsage(failure.text);
    return 2;
  }
}
