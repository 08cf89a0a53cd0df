// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernels/KernelChoice.h"
#include "kernels/MapKernel.h"

namespace sorvel {
namespace {

// Checks that ChooseMapKernel turns a requested name and a list of kernels into either a kernel or
// a refusal text. Runs and Lacks answer for the processor in a made-up list, so those cases come
// out alike on every machine. The later tests use the built-in kernels and what this processor
// really supports.
bool Runs() { return true; }
bool Lacks() { return false; }

// A processor that runs the first two kernels and not the third.
constexpr MapKernel kKernels[] = {
    {"scalar", nullptr, MapScalar, MapUntilScalar, ExpandScalar, ExpandSameScalar,
     ExpandShortScalar, 0, 0, 1, Runs},
    {"wide", nullptr, MapScalar, MapUntilScalar, ExpandScalar, ExpandSameScalar, ExpandShortScalar,
     0, 0, 1, Runs},
    {"wider", nullptr, MapScalar, MapUntilScalar, ExpandScalar, ExpandSameScalar, ExpandShortScalar,
     0, 0, 1, Lacks},
};

// A case sets either chosen or refusal and leaves the other null; the test branches on chosen.
struct ChoiceCase {
  const char* name;
  const char* value;    // SORVEL_KERNEL's; null: unset
  const char* chosen;   // the kernel's name, or null for a refusal
  const char* refusal;  // the message when refused
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class KernelChoiceCases : public testing::TestWithParam<ChoiceCase> {};

TEST_P(KernelChoiceCases, ChoosesOrRefuses) {
  const ChoiceCase& c = GetParam();
  const KernelChoice choice = ChooseMapKernel(c.value, kKernels);
  if (c.chosen) {
    // Ends the test on a null kernel, before the next line reads its name, and prints the refusal
    // as the reason.
    ASSERT_NE(choice.kernel, nullptr) << choice.refusal;
    EXPECT_STREQ(choice.kernel->name, c.chosen);
    EXPECT_EQ(choice.refusal, "");
  } else {
    EXPECT_EQ(choice.kernel, nullptr);
    EXPECT_EQ(choice.refusal, c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, KernelChoiceCases,
    testing::Values(
        ChoiceCase{"Unset", nullptr, "wide", nullptr}, ChoiceCase{"Empty", "", "wide", nullptr},
        ChoiceCase{"Scalar", "scalar", "scalar", nullptr},
        ChoiceCase{"FastestByName", "wide", "wide", nullptr},
        ChoiceCase{"NotOnThisProcessor", "wider", nullptr,
                   "SORVEL_KERNEL=wider: this processor cannot run that kernel; it runs scalar, "
                   "wide"},
        ChoiceCase{"UnknownName", "fast", nullptr,
                   "SORVEL_KERNEL=fast: no kernel has that name; this processor runs scalar, wide"},
        ChoiceCase{"NamesAreExact", "Wide", nullptr,
                   "SORVEL_KERNEL=Wide: no kernel has that name; this processor runs scalar, wide"},
        ChoiceCase{"NoPrefixMatch", "wid", nullptr,
                   "SORVEL_KERNEL=wid: no kernel has that name; this processor runs scalar, "
                   "wide"}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// Unset, the built-in kernels give the last one this processor runs, and each
// that it runs can be asked for by name.
TEST(KernelChoice, BuiltInKernelsByNameAndFastest) {
  // Overwritten by each supported kernel in list order, so it ends as the last one, which an unset
  // value must choose.
  const MapKernel* fastest = nullptr;
  for (const MapKernel& k : AllMapKernels()) {
    const KernelChoice choice = ChooseMapKernel(k.name, AllMapKernels());
    if (k.supported()) {
      fastest = &k;
      // Compares addresses: the choice must point at the list's own entry, not at a copy of it.
      EXPECT_EQ(choice.kernel, &k) << k.name;
    } else {
      EXPECT_EQ(choice.kernel, nullptr) << k.name;
      EXPECT_NE(choice.refusal.find("cannot run that kernel"), std::string::npos) << k.name;
    }
  }
  EXPECT_EQ(ChooseMapKernel(nullptr, AllMapKernels()).kernel, fastest);
}

// The CLI tests are registered once per kernel under these names.
TEST(KernelChoice, EveryKernelHasItsCopiesOfTheCommandTests) {
  std::vector<std::string> names;
  for (const MapKernel& k : AllMapKernels()) names.emplace_back(k.name);
  std::vector<std::string> registered;
  std::string list = SORVEL_TEST_KERNELS;
  // Splits the list at its commas. With "a,b" the names start at 0 and 2, and at becomes 4, past
  // the size of 3, which ends the loop. Because of <=, a trailing comma yields an empty last name
  // and the comparison fails.
  for (std::size_t at = 0; at <= list.size();) {
    // After the last comma find returns npos, which min cuts down to the list's size.
    const std::size_t end = std::min(list.find(',', at), list.size());
    registered.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  // Order counts too: the names must be listed as AllMapKernels gives them.
  EXPECT_EQ(registered, names);
}

}  // namespace
}  // namespace sorvel
