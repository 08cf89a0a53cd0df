// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// The same with `convert` writing what it makes of `input` into the sink; it
// returns the stream offset of the byte 26 that ended the input, if any.
using Converter = std::function<std::optional<std::uint64_t>(ByteSource&, ByteSink&)>;
bool ConvertFiles(InputChain& chain, ByteSource& input, const std::vector<std::string>& inputs,
                  const std::string& output, const Converter& convert);

}  // namespace sorvel::recode
