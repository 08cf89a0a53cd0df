#include <cstdio>

#include "Tool.h"
#include "files/SignalCleanup.h"
#include "files/StandardDescriptors.h"
#include "kernels/KernelChoice.h"

int main(int argc, char* argv[]) {
  if (const sorvel::KernelChoice choice = sorvel::ChooseMapKernelFromEnvironment();
      !choice.kernel) {
    std::fprintf(stderr, "sorvel-recode: %s\n", choice.refusal.c_str());
    return 2;
  }
  sorvel::GuardStandardDescriptors();
  sorvel::InstallSignalCleanup();
  return RunTool(argc, argv);
}
