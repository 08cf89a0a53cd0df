// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace sorvel {

// Room for this many entries; a count above it is cut to it.
inline constexpr std::int32_t kTableCapacity = 65536;

// The pairs of "tab.txt" in file order, indexed from 1 like the file's records.
struct SubstitutionTable {
  std::int32_t EntryCount = 0;
  std::array<std::uint8_t, kTableCapacity + 1> SourceChars{};
  std::array<std::uint8_t, kTableCapacity + 1> TargetChars{};

  void Clear();
  // The number of entries the arrays hold: EntryCount within 0..capacity.
  std::int32_t StoredEntries() const;
};

// The one table of the process, loaded at start-up and only read afterwards.
SubstitutionTable& ModuleSubstitutionTable();

}  // namespace sorvel
