#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvel::recode {

inline constexpr const char* kProgram = "sorvel-recode";

enum class Mode { kRecode, kShowTable, kListTables, kCheckTable, kGuess, kAuto, kHelp, kVersion };

struct Options {
  Mode mode = Mode::kRecode;
  std::string table = "tab.txt";    // a file, or the name of an installed table
  std::vector<std::string> inputs;  // read in order as one stream; "-" is standard input
  std::string output = "-";
  std::optional<std::string> reverse;  // --check-table: the table that should undo it
  std::vector<std::string> tables;     // every -t given: --guess and --auto try them too
  int depth = 1;                       // --guess, --auto: 2 also tries every pair of tables
  bool utf8 = false;                   // --guess: show the lines in UTF-8
};

// Parses the arguments getopt's way. On wrong usage it prints what was wrong
// and the line that points to --help, and returns nullopt (status 2).
std::optional<Options> ParseCommandLine(int argc, char** argv);

// The text of --help; it names the folder of the installed tables.
std::string HelpText();

}  // namespace sorvel::recode
