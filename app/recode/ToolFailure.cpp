// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolFailure.h"

#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "Messages.h"
#include "table/TableLoader.h"

namespace sorvel::recode {
namespace {

// The engine's own texts that reach the tool without a system error.
const char* const kEngineTexts[] = {N_("Invalid numeric input"), N_("Invalid filename"),
                                    N_("File access denied"), N_("Read beyond end of file")};

// Compares the whole text, so an entry of kEngineTexts has to equal what the engine says, letter
// for letter. A text that matches none is passed on untranslated.
std::string Translated(const std::string& text) {
  if (text == TableStreamTooLongText()) {
    // The shift turns bytes into MiB: a limit of 8388608 would be shown as 8.
    return Format(_("The table file is no regular file and holds more than %llu MiB"),
                  static_cast<unsigned long long>(kTableStreamLimit >> 20));
  }
  for (const char* known : kEngineTexts) {
    if (text == known) return _(known);
  }
  return text;
}

}  // namespace

std::string ToolText(const Failure& failure) {
  const auto* io = dynamic_cast<const IoError*>(&failure);
  // An IoError with systemError() 0 has no cause in the system, and strerror(0) would describe no
  // error; its own text is used instead.
  if (io != nullptr && io->systemError() != 0) {
    const std::string text = std::strerror(io->systemError());
    if (io->keptCopy().empty()) return text;
    // Without this the user would not learn where the new content was kept.
    return text + "; " + Format(_("the complete new content is in %s"), io->keptCopy().c_str());
  }
  return Translated(failure.what());
}

void Report(const FileFailure& failure) {
  std::fprintf(stderr, "%s: %s: %s\n", kProgram, failure.name.c_str(), failure.text.c_str());
}

void Warn(const std::string& name, const std::string& text) {
  // Here the format itself is translated, unlike in Report, so a translation has to take the same
  // four strings.
  std::fprintf(stderr, _("%s: %s: warning: %s\n"), kProgram, name.c_str(), text.c_str());
}

}  // namespace sorvel::recode
