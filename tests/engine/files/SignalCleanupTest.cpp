// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>

#include <optional>
#include <string>
#include <vector>

#include "files/SignalCleanup.h"
#include "io/Failure.h"

namespace sorvel {
namespace {

// A name the handlers could not remove must not be made at all: recording it
// fails, where it used to record nothing.
TEST(CleanupRecord, RefusesWhatItCouldNotRemove) {
  EXPECT_THROW(CleanupRecord(AT_FDCWD, std::string(NAME_MAX + 1, 'n')), IoError);
  std::vector<std::optional<CleanupRecord>> records;
  bool refused = false;
  for (int i = 0; i < 1000 && !refused; ++i) {
    try {
      records.emplace_back(CleanupRecord(AT_FDCWD, "name" + std::to_string(i)));
    } catch (const IoError& e) {
      refused = e.systemError() == EMFILE;
    }
  }
  EXPECT_TRUE(refused) << records.size() << " names recorded";
  records.clear();
  EXPECT_NO_THROW(CleanupRecord(AT_FDCWD, "again")) << "slots come back when records go";
}

}  // namespace
}  // namespace sorvel
