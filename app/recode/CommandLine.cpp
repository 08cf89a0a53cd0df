#include "CommandLine.h"

#include <getopt.h>

#include <cstdio>

#include "TableLookup.h"

namespace sorvel::recode {
namespace {

void UsageError(const std::string& text) {
  if (!text.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str());
  std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
}

// One action a run: a second one is wrong usage.
bool SetMode(Options& options, Mode mode, const std::string& option, std::string& modeOption) {
  if (!modeOption.empty() && options.mode != mode) {
    UsageError(std::string("options '") + modeOption + "' and '" + option + "' cannot be combined");
    return false;
  }
  options.mode = mode;
  modeOption = option;
  return true;
}

// What the operands and options given say together.
bool Consistent(const Options& options, bool outputGiven) {
  if (options.mode == Mode::kHelp || options.mode == Mode::kVersion) return true;
  const bool guessing = options.mode == Mode::kGuess || options.mode == Mode::kAuto;
  if ((options.depth != 1 && !guessing) || (options.utf8 && options.mode != Mode::kGuess)) {
    UsageError(
        "options '--depth' and '--utf8' apply to '--guess' (and '--depth' to '--auto') only");
    return false;
  }
  if (options.mode != Mode::kRecode && !guessing && !options.inputs.empty()) {
    UsageError("extra operand '" + options.inputs.front() + "'");
    return false;
  }
  if (outputGiven && options.mode != Mode::kRecode && options.mode != Mode::kAuto) {
    UsageError("option '--output' applies to a conversion only");
    return false;
  }
  if (options.reverse && options.mode != Mode::kCheckTable) {
    UsageError("option '--reverse' applies to '--check-table' only");
    return false;
  }
  return true;
}

}  // namespace

std::optional<Options> ParseCommandLine(int argc, char** argv) {
  // An action option's code is kModeBase plus its mode.
  enum { kReverse = 256, kDepth, kUtf8, kModeBase = 512 };
  const auto modeCode = [](Mode mode) { return kModeBase + static_cast<int>(mode); };
  static const option longOptions[] = {
      {"table", required_argument, nullptr, 't'},
      {"output", required_argument, nullptr, 'o'},
      {"show-table", no_argument, nullptr, modeCode(Mode::kShowTable)},
      {"list-tables", no_argument, nullptr, modeCode(Mode::kListTables)},
      {"check-table", no_argument, nullptr, modeCode(Mode::kCheckTable)},
      {"reverse", required_argument, nullptr, kReverse},
      {"guess", no_argument, nullptr, modeCode(Mode::kGuess)},
      {"auto", no_argument, nullptr, modeCode(Mode::kAuto)},
      {"depth", required_argument, nullptr, kDepth},
      {"utf8", no_argument, nullptr, kUtf8},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0}};
  // getopt names the program by argv[0]; the messages name it as users type it.
  std::vector<char*> args(argv, argv + argc);
  std::string program = kProgram;
  if (args.empty()) args.push_back(nullptr);
  args[0] = program.data();
  args.push_back(nullptr);

  Options options;
  bool outputGiven = false;
  std::string modeOption;
  optind = 0;  // a full restart of getopt's scan
  opterr = 1;
  int index = 0;
  for (int c;
       (c = getopt_long(argc > 0 ? argc : 1, args.data(), "t:o:hV", longOptions, &index)) != -1;) {
    if (c >= kModeBase) {
      if (!SetMode(options, static_cast<Mode>(c - kModeBase),
                   std::string("--") + longOptions[index].name, modeOption)) {
        return std::nullopt;
      }
      continue;
    }
    bool ok = true;
    switch (c) {
      case 't':
        options.table = optarg;
        options.tables.emplace_back(optarg);
        break;
      case 'o':
        options.output = optarg;
        outputGiven = true;
        break;
      case kReverse:
        options.reverse = optarg;
        break;
      case kDepth:
        ok = std::string(optarg) == "1" || std::string(optarg) == "2";
        if (!ok) UsageError("option '--depth' takes 1 or 2, not '" + std::string(optarg) + "'");
        options.depth = optarg[0] - '0';
        break;
      case kUtf8:
        options.utf8 = true;
        break;
      case 'h':
        options.mode = Mode::kHelp;
        return options;
      case 'V':
        options.mode = Mode::kVersion;
        return options;
      default:  // getopt has said what was wrong
        UsageError("");
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
  }
  // getopt has moved the operands to the end of its copy.
  for (int i = optind; i < argc; ++i) options.inputs.emplace_back(args[i]);
  if (!Consistent(options, outputGiven)) return std::nullopt;
  return options;
}

std::string HelpText() {
  return std::string(
             "Usage: sorvel-recode [-t TABLE] [-o OUTPUT] [INPUT...]\n"
             "       sorvel-recode [-t TABLE] --show-table\n"
             "       sorvel-recode [-t TABLE] --check-table [--reverse OTHER]\n"
             "       sorvel-recode --list-tables\n"
             "       sorvel-recode --guess [--depth 2] [--utf8] [-t TABLE]... [INPUT...]\n"
             "       sorvel-recode --auto [--depth 2] [-t TABLE]... [-o OUTPUT] [INPUT...]\n"
             "Maps every byte of the INPUTs, read in order as one stream, through the\n"
             "substitution table and writes OUTPUT. Without INPUT, or for \"-\", standard\n"
             "input is read; without OUTPUT, or for \"-\", standard output is written.\n"
             "The stream ends at its first byte 26 (Ctrl+Z).\n"
             "\n"
             "  -t, --table TABLE  the table: a file, or the name of an installed table\n"
             "                     (default: tab.txt in the current folder)\n"
             "  -o, --output FILE  the output, replaced whole; may be one of the INPUTs\n"
             "      --show-table   write the table's pairs as the main window lists them\n"
             "      --check-table  report what may make the table convert other than meant\n"
             "      --reverse OTHER  with --check-table: also report the bytes that the\n"
             "                     table OTHER does not give back\n"
             "      --list-tables  list the installed tables with their descriptions\n"
             "      --guess        try every installed table, no table (\"-\") and each -t\n"
             "                     TABLE on the input; print NAME, SCORE and the first line\n"
             "                     of each result, best first (TAB between them)\n"
             "      --auto         convert with the best of those, or refuse (status 1)\n"
             "                     when it is not clearly better than the second or the\n"
             "                     text is not clearly Cyrillic\n"
             "      --depth 2      also try every pair of tables, one after the other\n"
             "      --utf8         with --guess: print the lines in UTF-8, not Windows-1251\n"
             "  -h, --help         show this help\n"
             "  -V, --version      show the version\n"
             "\n"
             "A TABLE name without a slash that is no regular file in the current folder\n"
             "is looked up (also with .txt added) in ") +
         InstalledTablesFolder().string() +
         "\n"
         "\n"
         "Exit status: 0 on success, 1 on a failure (or a finding of --check-table),\n"
         "2 on wrong usage.\n";
}

}  // namespace sorvel::recode
