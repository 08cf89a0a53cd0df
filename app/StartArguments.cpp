// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartArguments.h"

#include <cstdio>

#include "LicenceText.h"

namespace sorvel {
namespace {

constexpr const char* kProgram = "sorvel";

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

}  // namespace

StartRequest ParseStartArguments(const std::vector<std::string>& arguments) {
  StartRequest request;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (optionsEnded || argument == "-" || argument.empty() || argument.front() != '-') {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      return {StartRequest::Kind::kHelp, {}, {}};
    } else if (argument == "-V" || argument == "--version") {
      request.kind = StartRequest::Kind::kVersion;
    } else if (request.error.empty()) {
      request.error = "unrecognized option '" + argument + "'";
    }
  }
  if (request.kind == StartRequest::Kind::kVersion) return request;
  if (request.error.empty() && files.size() > 1) {
    request.error = "one FILE at most, not " + std::to_string(files.size());
  }
  if (!request.error.empty()) {
    request.kind = StartRequest::Kind::kUsageError;
    return request;
  }
  if (!files.empty()) request.file = files.front();
  return request;
}

std::string StartHelpText() {
  return std::string("Usage: ") + kProgram +
         " [FILE]\n"
         "Opens the window that re-encodes 8-bit text through the substitution\n"
         "table \"tab.txt\" of the current folder. With FILE, the window opens it into\n"
         "the editor at start, as its Open command does.\n"
         "\n"
         "  -h, --help     show this help\n"
         "  -V, --version  show the version\n"
         "  --             what follows is the FILE, even when it starts with \"-\"\n"
         "\n"
         "Qt's own options (-platform, -display, -style, ...) are taken too.\n"
         "sorvel-recode(1) converts files from the command line.\n";
}

std::optional<int> AnswerInformationOptions(int argc, char** argv) {
  const StartRequest request = ParseStartArguments(ArgumentsOf(argc, argv));
  if (request.kind == StartRequest::Kind::kHelp) {
    std::fputs(StartHelpText().c_str(), stdout);
  } else if (request.kind == StartRequest::Kind::kVersion) {
    std::printf("%s %s\n%s", kProgram, SORVEL_VERSION, kLicenceText);
  } else {
    return std::nullopt;
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

WindowStart ParseWindowStart(int argc, char** argv) {
  const StartRequest request = ParseStartArguments(ArgumentsOf(argc, argv));
  if (request.kind != StartRequest::Kind::kUsageError) return {request.file, std::nullopt};
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
               request.error.c_str(), kProgram);
  return {{}, 2};
}

}  // namespace sorvel
