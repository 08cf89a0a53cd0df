#include "ProgramStart.h"
#include "Tool.h"

int main(int argc, char* argv[]) {
  if (!StartProgram("sorvel-recode")) return 2;
  return RunTool(argc, argv);
}
