// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

#include "io/Failure.h"

namespace sorvel::recode {

// A failure that concerns one named file, told as "sorvel-recode: NAME: TEXT".
struct FileFailure {
  std::string name;
  std::string text;
};

// Wrong usage that shows only once the files are looked at: status 2, as a
// wrong option.
struct UsageFailure {
  std::string text;
};

// The system's text for a failure that came from the system (strerror), the
// failure's own text otherwise, in the user's language.
std::string ToolText(const Failure& failure);

// Runs `action`, turning its failure into a FileFailure about `name`.
template <class Action>
void AboutFile(const std::string& name, Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const Failure& failure) {
    throw FileFailure{name, ToolText(failure)};
  }
}

// "sorvel-recode: NAME: TEXT" on standard error.
void Report(const FileFailure& failure);
// "sorvel-recode: NAME: warning: TEXT" on standard error.
void Warn(const std::string& name, const std::string& text);

}  // namespace sorvel::recode
