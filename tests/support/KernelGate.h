// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Why tests cannot run here when SORVEL_KERNEL names a kernel this processor
// lacks; empty otherwise (an unknown name is left to fail).
std::string KernelMissingHere();

// The exit status that CTest is told (SKIP_RETURN_CODE) means skipped.
inline constexpr int kSkippedStatus = 77;
