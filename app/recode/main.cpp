#include "RecodeCommand.h"
#include "SignalCleanup.h"
#include "StandardDescriptors.h"

int main(int argc, char* argv[]) {
  sorvel::GuardStandardDescriptors();
  sorvel::InstallSignalCleanup();
  return RunRecodeCommand(argc, argv);
}
