// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

#include "Privileges.h"

// Drops the file capabilities and sets a default Qt platform, kept if already set, before
// QApplication reads it.
int main(int argc, char** argv) {
  DropFilePermissionOverride();
  setenv("QT_QPA_PLATFORM", SORVEL_TEST_PLATFORM, 0);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
