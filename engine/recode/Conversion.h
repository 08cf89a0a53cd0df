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
//
// Above kReadAheadFrom bytes that the input allows to be read ahead (a regular
// file), a second thread reads the next block while this one maps and writes
// the last; `readAhead` can say always or never instead.
enum class ReadAheadUse { kAboveSize, kAlways, kNever };
std::optional<std::uint64_t> Convert(ByteSource& input, ByteSink& output,
                                     std::span<const SubstitutionTable* const> chain,
                                     ReadAheadUse readAhead = ReadAheadUse::kAboveSize);
inline constexpr std::uint64_t kReadAheadFrom = std::uint64_t{8} << 20;

}  // namespace sorvel
