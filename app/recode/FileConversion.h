// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "InputChain.h"
#include "io/ByteSource.h"
#include "table/SubstitutionTable.h"

namespace sorvel::recode {

// Maps the INPUTs, as one stream, through `tables` one after another into
// OUTPUT ("-" is standard output); throws FileFailure. An OUTPUT that is one
// of the INPUTs is replaced only once all of them are read. Returns false
// when an input was left out: the rest went to standard output, but a file
// OUTPUT is then left as it was.
bool ConvertFiles(const std::vector<std::string>& inputs, const std::string& output,
                  const std::vector<const SubstitutionTable*>& tables);

// The same for a stream already begun: `input` yields the bytes of `chain`
// (some read before).
bool ConvertFiles(InputChain& chain, ByteSource& input, const std::vector<std::string>& inputs,
                  const std::string& output, const std::vector<const SubstitutionTable*>& tables);

}  // namespace sorvel::recode
