// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TempDir.h"

// One case of a table of cases, shown in a failure and named in the test's
// name by `name`: a case type derives from NamedCase of itself.
template <class Case>
struct NamedCase {
  const char* name;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// The test name of each case, for INSTANTIATE_TEST_SUITE_P.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// A test in a fresh temporary folder of its own, its current folder.
class InTempDir : public testing::Test {
 protected:
  TempDir dir_;
};

// A test run once for each case of a table, each in its own `Folder`.
template <class Case, class Folder = InTempDir>
class CaseTest : public Folder, public testing::WithParamInterface<Case> {};
