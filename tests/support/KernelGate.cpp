// SPDX-License-Identifier: GPL-3.0-or-later
#include "KernelGate.h"

#include <cstdlib>

#include "kernels/MapKernel.h"

// Looks up the name in SORVEL_KERNEL among the engine's kernels and gives a reason to skip only
// when that kernel's supported() says no.
std::string KernelMissingHere() {
  const char* name = std::getenv("SORVEL_KERNEL");
  if (name == nullptr) return "";
  for (const sorvel::MapKernel& k : sorvel::AllMapKernels()) {
    if (k.name == std::string(name) && !k.supported()) {
      return std::string("SORVEL_KERNEL=") + name + ": this processor does not run that kernel";
    }
  }
  return "";
}
