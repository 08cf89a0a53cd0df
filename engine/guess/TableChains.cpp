// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/TableChains.h"

namespace sorvel {

TableChains::TableChains(const std::vector<NamedTable>& tables) {
  for (const NamedTable& table : tables) Add(table);
}

void TableChains::Add(const NamedTable& table) {
  // Both vectors grow together, so one index finds a table's name and its map.
  names_.push_back(table.name);
  maps_.push_back(std::make_unique<ByteMap>(*table.table));
}

ChainMap TableChains::Map(const Chain& chain) const {
  ChainMap map;
  // Tables join in run order, and an empty chain leaves the map as constructed. The indexes are
  // not checked: each must be below size().
  for (const std::size_t i : chain) map.Then(*maps_[i]);
  return map;
}

std::string TableChains::Result(const Chain& chain, std::span<const std::uint8_t> input) const {
  std::string result;
  Map(chain).Apply(input, result);
  return result;
}

std::string TableChains::Name(const Chain& chain) const {
  if (chain.empty()) return "-";
  std::string name;
  for (const std::size_t i : chain) {
    // The comma goes before each name but the first, so none trails.
    if (!name.empty()) name += ',';
    name += names_[i];
  }
  return name;
}

}  // namespace sorvel
