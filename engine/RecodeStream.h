#pragma once

#include <cstdint>
#include <optional>

#include "ByteSink.h"
#include "ByteSource.h"
#include "SubstitutionTable.h"

namespace sorvel {

// Maps `input` through the table into `output` in blocks, up to the input's
// first byte 26. Memory stays bounded whatever the input's size and however
// far the table expands a byte. Returns the offset of that byte 26 in the
// input, or nothing when the input ended without one.
std::optional<std::uint64_t> RecodeStream(ByteSource& input, ByteSink& output,
                                          const SubstitutionTable& table);

}  // namespace sorvel
