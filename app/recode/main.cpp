#include "Messages.h"
#include "Tool.h"
#include "files/SignalCleanup.h"
#include "files/StandardDescriptors.h"

int main(int argc, char* argv[]) {
  sorvel::GuardStandardDescriptors();
  sorvel::InstallSignalCleanup();
  sorvel::recode::SetUpLocale();
  return RunTool(argc, argv);
}
