// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"
#include "ProgramStart.h"
#include "Tool.h"

// Starts the process and sets the locale before RunTool, whose messages are translated; a failed
// start gives status 2.
int main(int argc, char* argv[]) {
  if (!StartProgram("sorvel-recode")) return 2;
  sorvel::recode::SetUpLocale();
  return RunTool(argc, argv);
}
