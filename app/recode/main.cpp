#include "Tool.h"
#include "files/SignalCleanup.h"
#include "files/StandardDescriptors.h"

int main(int argc, char* argv[]) {
  sorvel::GuardStandardDescriptors();
  sorvel::InstallSignalCleanup();
  return RunTool(argc, argv);
}
