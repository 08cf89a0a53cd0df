// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvel::recode {

inline constexpr const char* kProgram = "sorvel-recode";
inline constexpr const char* kDefaultTable = "tab.txt";

enum class Mode { kRecode, kShowTable, kListTables, kCheckTable, kGuess, kAuto, kHelp, kVersion };

// How --guess and --show-table write the text they show.
enum class TextForm {
  kByTerminal,  // --guess: UTF-8 in a UTF-8 locale; --show-table: readable on a terminal
  kUtf8,
  kRaw,  // the bytes as they are
};

struct Options {
  Mode mode = Mode::kRecode;
  // Every -t given, in order: a conversion runs them as a chain (tab.txt
  // when there is none); --guess and --auto try each.
  std::vector<std::string> tables;
  std::vector<std::string> inputs;  // read in order as one stream; "-" is standard input
  std::string output = "-";
  std::optional<std::string> reverse;  // --check-table: the table that should undo it
  int depth = 1;                       // --guess, --auto: 2 also tries every pair of tables
  TextForm form = TextForm::kByTerminal;
  bool toUtf8 = false;  // --auto: write UTF-8
};

// The table of --show-table and --check-table.
inline std::string SingleTable(const Options& options) {
  return options.tables.empty() ? kDefaultTable : options.tables.front();
}

// Parses the arguments getopt's way. On wrong usage it prints what was wrong
// and the line that points to --help, and returns nullopt (status 2).
std::optional<Options> ParseCommandLine(int argc, char** argv);

// "sorvel-recode: TEXT" and the line that points to --help, on standard error.
void ReportWrongUsage(const std::string& text);

// The text of --help; it names the folder of the installed tables.
std::string HelpText();

}  // namespace sorvel::recode
