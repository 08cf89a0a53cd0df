#include <gtest/gtest.h>

#include "Privileges.h"

int main(int argc, char** argv) {
  DropFilePermissionOverride();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
