// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <getopt.h>

#include <cstdio>

#include "Messages.h"

namespace sorvel::recode {
namespace {

// One action a run: a second one is wrong usage.
bool SetMode(Options& options, Mode mode, const std::string& option, std::string& modeOption) {
  if (!modeOption.empty() && options.mode != mode) {
    ReportWrongUsage(
        Format(_("options '%s' and '%s' cannot be combined"), modeOption.c_str(), option.c_str()));
    return false;
  }
  options.mode = mode;
  modeOption = option;
  return true;
}

bool SetForm(Options& options, TextForm form) {
  if (options.form != TextForm::kByTerminal && options.form != form) {
    ReportWrongUsage(Format(_("options '%s' and '%s' cannot be combined"), "--utf8", "--raw"));
    return false;
  }
  options.form = form;
  return true;
}

// A second, different value would silently take the first one's place.
bool SetOnce(std::optional<std::string>& value, const char* given, const char* twice) {
  if (value && *value != given) {
    ReportWrongUsage(twice);
    return false;
  }
  value = given;
  return true;
}

// What the operands and options given say together.
bool Consistent(const Options& options, const std::string& modeOption, bool outputGiven) {
  if (options.mode == Mode::kHelp || options.mode == Mode::kVersion) return true;
  const bool guessing = options.mode == Mode::kGuess || options.mode == Mode::kAuto;
  const bool oneTable = options.mode == Mode::kShowTable || options.mode == Mode::kCheckTable;
  const char* wrong = nullptr;
  if (options.depth != 1 && !guessing) {
    wrong = _("option '--depth' applies to '--guess' and '--auto' only");
  } else if (options.form != TextForm::kByTerminal && options.mode != Mode::kGuess &&
             options.mode != Mode::kShowTable) {
    wrong = _("options '--utf8' and '--raw' apply to '--guess' and '--show-table' only");
  } else if (options.toUtf8 && options.mode != Mode::kAuto) {
    wrong = _("option '--to-utf8' applies to '--auto' only");
  } else if (outputGiven && options.mode != Mode::kRecode && options.mode != Mode::kAuto) {
    wrong = _("option '--output' applies to a conversion only");
  } else if (options.reverse && options.mode != Mode::kCheckTable) {
    wrong = _("option '--reverse' applies to '--check-table' only");
  }
  if (wrong != nullptr) {
    ReportWrongUsage(wrong);
    return false;
  }
  if (options.mode != Mode::kRecode && !guessing && !options.inputs.empty()) {
    ReportWrongUsage(Format(_("extra operand '%s'"), options.inputs.front().c_str()));
    return false;
  }
  if (oneTable && options.tables.size() > 1) {
    ReportWrongUsage(Format(_("option '%s' takes one table"), modeOption.c_str()));
    return false;
  }
  return true;
}

}  // namespace

void ReportWrongUsage(const std::string& text) {
  if (!text.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str());
  std::fprintf(stderr, _("Try '%s --help' for more information.\n"), kProgram);
}

std::optional<Options> ParseCommandLine(int argc, char** argv) {
  // An action option's code is kModeBase plus its mode.
  enum { kReverse = 256, kDepth, kUtf8, kRaw, kToUtf8, kModeBase = 512 };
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
      {"raw", no_argument, nullptr, kRaw},
      {"to-utf8", no_argument, nullptr, kToUtf8},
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
  std::optional<std::string> output;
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
        options.tables.emplace_back(optarg);
        break;
      case 'o':
        ok = SetOnce(output, optarg, _("multiple output files specified"));
        break;
      case kReverse:
        ok = SetOnce(options.reverse, optarg, _("multiple '--reverse' tables specified"));
        break;
      case kDepth:
        ok = std::string(optarg) == "1" || std::string(optarg) == "2";
        if (!ok) ReportWrongUsage(Format(_("option '--depth' takes 1 or 2, not '%s'"), optarg));
        options.depth = optarg[0] - '0';
        break;
      case kUtf8:
      case kRaw:
        ok = SetForm(options, c == kUtf8 ? TextForm::kUtf8 : TextForm::kRaw);
        break;
      case kToUtf8:
        options.toUtf8 = true;
        break;
      case 'h':
        options.mode = Mode::kHelp;
        return options;
      case 'V':
        options.mode = Mode::kVersion;
        return options;
      default:  // getopt has said what was wrong
        ReportWrongUsage("");
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
  }
  // getopt has moved the operands to the end of its copy.
  for (int i = optind; i < argc; ++i) options.inputs.emplace_back(args[i]);
  if (output) options.output = *output;
  if (!Consistent(options, modeOption, output.has_value())) return std::nullopt;
  return options;
}

}  // namespace sorvel::recode
