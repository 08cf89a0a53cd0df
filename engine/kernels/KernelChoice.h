// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

namespace sorvel {

// Only named: the window's main includes this after Qt, whose `slots` macro
// the kernels' headers do not survive.
struct MapKernel;

// The kernel SORVEL_KERNEL asks for, or why the program must not start.
struct KernelChoice {
  const MapKernel* kernel = nullptr;  // null when refused
  std::string refusal;                // "SORVEL_KERNEL=NAME: why", for standard error
};

// `name` is the variable's value: null or empty asks for the fastest of
// `kernels` this processor runs; otherwise the kernel of that name, which the
// processor must run.
KernelChoice ChooseMapKernel(const char* name, std::span<const MapKernel> kernels);
// The choice among the built-in kernels for this process's SORVEL_KERNEL.
KernelChoice ChooseMapKernelFromEnvironment();

// The kernel every map of this process runs, chosen once. The programs
// refuse a bad SORVEL_KERNEL at start; a process that did not is stopped
// here, with the refusal on standard error and status 2.
const MapKernel& ChosenMapKernel();

}  // namespace sorvel
