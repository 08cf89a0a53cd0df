// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>

#include "KernelGate.h"
#include "Privileges.h"

int main(int argc, char** argv) {
  DropFilePermissionOverride();
  testing::InitGoogleTest(&argc, argv);
  // Under a kernel this processor lacks the tests are listed, and skipped.
  const std::string missing = KernelMissingHere();
  if (!missing.empty() && !GTEST_FLAG_GET(list_tests)) {
    std::printf("skipped: %s\n", missing.c_str());
    return kSkippedStatus;
  }
  return RUN_ALL_TESTS();
}
