#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ByteSink.h"
#include "ByteSource.h"
#include "SubstitutionTable.h"

namespace sorvel {

// Runs `input` through the tables one after another into `output`, in bounded
// memory: the same bytes as running each table over the previous output.
// No table copies the input up to its first byte 26. Returns the offset of
// that byte 26 in the input, or nothing when the input ended without one.
std::optional<std::uint64_t> RecodeChain(ByteSource& input, ByteSink& output,
                                         const std::vector<const SubstitutionTable*>& tables);

}  // namespace sorvel
