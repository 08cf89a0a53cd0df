// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charset/MisreadSets.h"
#include "guess/CharModel.h"
#include "guess/TableGuess.h"

namespace sorvel {

// The name of the repair of UTF-8 text read in `set`: "utf-8:cp1251".
std::string RepairName(MisreadSet set);
std::optional<MisreadSet> RepairNamed(std::string_view name);

// What the repair makes of `prefix`, the original UTF-8 bytes; none where it
// fails or changes nothing (no character beyond ASCII). Read in part, a
// sequence cut off at the end is left out.
std::optional<std::string> RepairedPrefix(std::span<const std::uint8_t> prefix, bool wholeInput,
                                          MisreadSet set);

// UTF-8 text as the model reads it: in Windows-1251, a character it lacks as
// 0x98, which stands for none.
std::string Utf8AsWindows1251(std::string_view utf8);

// Adds to `ranked` a candidate for each repair that works on `prefix`, where
// its score puts it; repairs with the same result are one candidate.
void AddUtf8Repairs(std::span<const std::uint8_t> prefix, bool wholeInput,
                    std::vector<Guess>& ranked, const CharModel& model = CharModel::Embedded());

}  // namespace sorvel
