// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>

#include <string>
#include <vector>

// The sorvel-recode of this build.
extern const char* const kRecodeTool;

struct ToolResult {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
  long peakMemoryKiB = 0;  // the most memory it held at once (resident)
};

// Where the tool's standard streams lead, beyond the default of RunTool.
struct Streams {
  std::string program = kRecodeTool;
  std::string stdinPath = ".stdin";  // holds the standard input bytes unless named otherwise
  bool stdinAtEnd = false;           // standard input is positioned at its end
  std::string stdoutPath = ".stdout";
  int stdoutFlags = O_TRUNC;  // with O_WRONLY | O_CREAT, or O_RDWR alone
  bool namedPipe = false;     // the standard input bytes go into the named pipe "pipe.txt" instead
  bool stdoutTerminal = false;  // standard output is a terminal, read back as the output
  // NAME=value entries over the tool's environment, in which the locale is C
  // whatever the test's own: LANG, LANGUAGE and LC_* are removed, LC_ALL=C set (an
  // empty value counts as unset).
  std::vector<std::string> environment = {};
};

// The environment entries of a Russian UTF-8 locale that needs no generated
// locale: C.UTF-8 with Russian messages.
inline const std::vector<std::string> kRussianUtf8 = {"LC_ALL=C.UTF-8", "LANGUAGE=ru"};

// Runs the tool in the current folder, `stdinBytes` as its input; its standard
// output goes to `streams.stdoutPath`, read back from there when that is the
// default. A run that would never end is stopped: a minute of time, 64 MiB a file.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& stdinBytes,
                   const Streams& streams);

ToolResult RunTool(const std::vector<std::string>& args, const std::string& stdinBytes = "",
                   const std::string& stdoutPath = ".stdout");
