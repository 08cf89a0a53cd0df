// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuessLine.h"

#include <algorithm>
#include <cstdio>

#include "Messages.h"
#include "Windows1251Text.h"

namespace sorvel::recode {
namespace {

bool Blank(const std::string& line) {
  // An empty line is blank too: with nothing to find, the search also gives npos.
  return line.find_first_not_of(" \t\f\v") == std::string::npos;
}

// A plain char may be signed, and 0xC0 would then be -64 and fail the test without the cast.
bool HighByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

std::string Shown(std::string line, TextForm form) {
  // A TAB would start another field.
  std::replace(line.begin(), line.end(), '\t', ' ');
  const bool utf8 = form == TextForm::kUtf8 || (form == TextForm::kByTerminal && LocaleIsUtf8());
  return utf8 ? Windows1251ToTerminalUtf8(line) : line;
}

}  // namespace

std::string PreviewLine(const std::string& result) {
  std::string firstNotBlank;
  bool found = false;
  for (std::size_t start = 0; start < result.size();) {
    // Either byte ends a line, so "a\r\nb" splits into "a", "" and "b"; the empty piece is blank
    // and never chosen.
    std::size_t end = result.find_first_of("\r\n", start);
    if (end == std::string::npos) end = result.size();
    const std::string line = result.substr(start, end - start);
    // A high byte wins at once, even after a plain line was remembered; that one serves only once
    // the whole result is searched.
    if (std::any_of(line.begin(), line.end(), HighByte)) return line;
    if (!found && !Blank(line)) {
      firstNotBlank = line;
      found = true;
    }
    start = end + 1;
  }
  return firstNotBlank;
}

std::string GuessLine(const Guess& guess, const std::string& result, TextForm form) {
  char score[32];
  std::snprintf(score, sizeof score, "%.1f", guess.score);
  std::string line = guess.names.front() + "\t" + score + "\t" + Shown(PreviewLine(result), form);
  std::string same;
  for (std::size_t i = 1; i < guess.names.size(); ++i) {
    same += (same.empty() ? "" : " ") + guess.names[i];
  }
  // Without other names the line has three fields and no trailing TAB.
  if (!same.empty()) line += "\t" + same;
  return line + "\n";
}

}  // namespace sorvel::recode
