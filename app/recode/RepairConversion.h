// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "InputChain.h"
#include "charset/MisreadSets.h"
#include "io/ByteSource.h"
#include "table/SubstitutionTable.h"

namespace sorvel::recode {

// The names of a conversion's -t, each one's chain split into its parts. A
// repair ("utf-8:cp1251") may only come first: it is taken off and returned;
// elsewhere it is wrong usage (UsageFailure).
std::optional<MisreadSet> TakeRepair(std::vector<std::string>& parts);

// As ConvertFiles, with the stream repaired as UTF-8 text read in `set`
// before `tables` map it. Where it cannot be repaired it fails (FileFailure,
// naming the input and the offset in it): a file OUTPUT is then left as it
// was.
bool RepairFiles(InputChain& chain, ByteSource& input, const std::vector<std::string>& inputs,
                 const std::string& output, MisreadSet set,
                 const std::vector<const SubstitutionTable*>& tables);

}  // namespace sorvel::recode
