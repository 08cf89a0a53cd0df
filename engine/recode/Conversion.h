// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "io/ByteSink.h"
#include "io/ByteSource.h"
#include "table/SubstitutionTable.h"

namespace sorvel {

// A conversion: `input` through a chain of tables into `output`, each table
// mapping what the one before it gave, as if each ran over the previous
// output (an empty chain copies). Memory stays bounded whatever the input's
// size and however far a table expands a byte, and no table copies the input.
// The input ends at its first byte 26: returns that byte's offset, or nothing
// when the input ended without one.
std::optional<std::uint64_t> Convert(ByteSource& input, ByteSink& output,
                                     std::span<const SubstitutionTable* const> chain);

}  // namespace sorvel
