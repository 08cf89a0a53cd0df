// SPDX-License-Identifier: GPL-3.0-or-later
// kernel_gate COMMAND [ARG...]: runs the command, unless SORVEL_KERNEL names
// a kernel this processor lacks; then it says so and exits kSkippedStatus.
#include <unistd.h>

#include <cstdio>

#include "KernelGate.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string missing = KernelMissingHere();
  if (!missing.empty()) {
    std::printf("skipped: %s\n", missing.c_str());
    return kSkippedStatus;
  }
  execvp(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
