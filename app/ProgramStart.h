// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

#include "files/SignalCleanup.h"
#include "files/StandardDescriptors.h"
#include "kernels/KernelChoice.h"

// What both programs do first: refuse a SORVEL_KERNEL that cannot be had
// (false, the reason on standard error, before anything else happens), make
// descriptors 0, 1 and 2 valid, and clean up temporary files on a signal.
inline bool StartProgram(const char* program) {
  if (const sorvel::KernelChoice choice = sorvel::ChooseMapKernelFromEnvironment();
      !choice.kernel) {
    std::fprintf(stderr, "%s: %s\n", program, choice.refusal.c_str());
    return false;
  }
  sorvel::GuardStandardDescriptors();
  sorvel::InstallSignalCleanup();
  return true;
}
