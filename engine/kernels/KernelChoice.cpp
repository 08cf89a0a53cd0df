// SPDX-License-Identifier: GPL-3.0-or-later
#include "kernels/KernelChoice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernels/MapKernel.h"

namespace sorvel {

// Walks the kernel list in order to settle on one the processor supports, by default or by name,
// and keeps the process-wide answer in a function-local static, so later changes to the
// environment have no effect on it.
KernelChoice ChooseMapKernel(const char* name, std::span<const MapKernel> kernels) {
  const MapKernel* fastest = nullptr;
  std::string runs;
  for (const MapKernel& k : kernels) {
    if (!k.supported()) continue;
    // Each supported kernel replaces the one before, so the list must run from slowest to fastest.
    fastest = &k;
    runs += (runs.empty() ? "" : ", ") + std::string(k.name);
  }
  if (name == nullptr || *name == '\0') return {fastest, {}};
  const std::string asked = "SORVEL_KERNEL=" + std::string(name) + ": ";
  for (const MapKernel& k : kernels) {
    if (std::strcmp(k.name, name) != 0) continue;
    if (k.supported()) return {&k, {}};
    return {nullptr, asked + "this processor cannot run that kernel; it runs " + runs};
  }
  return {nullptr, asked + "no kernel has that name; this processor runs " + runs};
}

KernelChoice ChooseMapKernelFromEnvironment() {
  return ChooseMapKernel(std::getenv("SORVEL_KERNEL"), AllMapKernels());
}

const MapKernel& ChosenMapKernel() {
  static const MapKernel& chosen = []() -> const MapKernel& {
    const KernelChoice choice = ChooseMapKernelFromEnvironment();
    if (!choice.kernel) {
      std::fprintf(stderr, "%s\n", choice.refusal.c_str());
      std::exit(2);
    }
    // Refers to an element of the kernel list, not to the local `choice`, so that list must
    // outlive every use of the result.
    return *choice.kernel;
  }();
  return chosen;
}

}  // namespace sorvel
