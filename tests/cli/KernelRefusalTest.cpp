// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs refuse a SORVEL_KERNEL they cannot honour before anything
// else: status 2, one line on standard error, no file touched, no display.
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "ToolRunner.h"
#include "kernels/MapKernel.h"

namespace {

// The kernels this processor runs, as the refusal lists them.
std::string RunnableKernels() {
  std::string names;
  for (const sorvel::MapKernel& k : sorvel::AllMapKernels()) {
    if (k.supported()) names += (names.empty() ? "" : ", ") + std::string(k.name);
  }
  return names;
}

struct RefusalCase {
  const char* name;
  const char* program;  // the one run
  const char* prefix;   // its name at the head of the message
  const char* value;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class KernelRefusal : public testing::TestWithParam<RefusalCase> {
 protected:
  TempDir dir_;
};

TEST_P(KernelRefusal, RefusesAnUnknownNameAtOnce) {
  const RefusalCase& c = GetParam();
  WriteFileBytes("in.txt", "text");
  // A table that is not there and a display that cannot open: either would end
  // the run otherwise, with another status and message.
  const ToolResult r = RunTool({"-t", "missing.txt", "-o", "out.txt", "in.txt"}, "",
                               Streams{.program = c.program,
                                       .environment = {std::string("SORVEL_KERNEL=") + c.value,
                                                       "QT_QPA_PLATFORM=no-such-platform"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, std::string(c.prefix) + ": SORVEL_KERNEL=" + c.value +
                       ": no kernel has that name; this processor runs " + RunnableKernels() +
                       "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(FileExists("out.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, KernelRefusal,
    testing::Values(RefusalCase{"ToolUnknownName", SORVEL_RECODE, "sorvel-recode", "fastest"},
                    RefusalCase{"ToolNameInCapitals", SORVEL_RECODE, "sorvel-recode", "AVX2"},
                    RefusalCase{"ToolNameWithASpace", SORVEL_RECODE, "sorvel-recode", "avx2 "},
                    RefusalCase{"WindowUnknownName", SORVEL_WINDOW, "sorvel", "fastest"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Each built-in kernel by name: taken where this processor runs it, refused
// with the kernels it does run where not.
TEST(KernelByName, EachIsTakenOrRefusedAsThisProcessorRunsIt) {
  const TempDir dir;
  for (const sorvel::MapKernel& k : sorvel::AllMapKernels()) {
    const ToolResult r = RunTool({"--version"}, "",
                                 Streams{.environment = {std::string("SORVEL_KERNEL=") + k.name}});
    if (k.supported()) {
      EXPECT_EQ(r.status, 0) << k.name << ": " << r.err;
      EXPECT_EQ(r.err, "") << k.name;
    } else {
      EXPECT_EQ(r.status, 2) << k.name;
      EXPECT_EQ(r.err, std::string("sorvel-recode: SORVEL_KERNEL=") + k.name +
                           ": this processor cannot run that kernel; it runs " + RunnableKernels() +
                           "\n");
    }
  }
  // Set but empty is as unset: the fastest.
  const ToolResult empty = RunTool({"--version"}, "", Streams{.environment = {"SORVEL_KERNEL="}});
  EXPECT_EQ(empty.status, 0) << empty.err;
}

}  // namespace
