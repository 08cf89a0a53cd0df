// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvel {

// What the window program's command line asks for, Qt's own options aside.
struct StartRequest {
  enum class Kind { kWindow, kHelp, kVersion, kUsageError };
  Kind kind = Kind::kWindow;
  std::string file;   // kWindow: opened into the editor once the window is up; none if empty
  std::string error;  // kUsageError: what is wrong
};

// `arguments` without the program's name: [FILE], -h/--help, -V/--version,
// "--" before a FILE that starts with "-".
StartRequest ParseStartArguments(const std::vector<std::string>& arguments);

std::string StartHelpText();

// Before Qt starts, so without a display: answers --help and --version on
// standard output and returns the exit status; nothing otherwise.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

// After Qt has taken its own options out of argv: the file to open (empty for
// none), or the exit status of wrong usage, which is reported on standard error.
struct WindowStart {
  std::string file;
  std::optional<int> exitStatus;
};
WindowStart ParseWindowStart(int argc, char** argv);

}  // namespace sorvel
