// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "recode/ByteMap.h"
#include "recode/ChainMap.h"
#include "table/SubstitutionTable.h"

namespace sorvel {

struct NamedTable {
  std::string name;
  const SubstitutionTable* table = nullptr;
};

// A chain of tables by their indexes into the candidates' tables, in run
// order; empty for no table.
using Chain = std::vector<std::size_t>;

// The candidates' tables as byte maps, from which any chain of them is made.
class TableChains {
 public:
  TableChains() = default;
  explicit TableChains(const std::vector<NamedTable>& tables);
  // Adds one more table; the chains take its pairs as they are now.
  void Add(const NamedTable& table);

  std::size_t size() const { return maps_.size(); }
  ChainMap Map(const Chain& chain) const;
  // What `chain` makes of `input`.
  std::string Result(const Chain& chain, std::span<const std::uint8_t> input) const;
  // "-" for no table, "A" or "A,B".
  std::string Name(const Chain& chain) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::unique_ptr<ByteMap>> maps_;
};

}  // namespace sorvel
