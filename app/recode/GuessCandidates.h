// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "guess/TableChains.h"
#include "table/SubstitutionTable.h"

namespace sorvel::recode {

// The tables that --guess and --auto try: the installed ones but those into
// UTF-8, then those of -t. Each is loaded in turn and kept as its map and its
// pairs alone: a loaded table holds room for all the pairs it could have,
// and a dozen of them would cost the guess more than its reading.
class GuessCandidates {
 public:
  // Throws FileFailure for a table that cannot be loaded, and when there are
  // no tables to try; UsageFailure for a -t that names a chain.
  explicit GuessCandidates(const Options& options);

  const TableChains& chains() const { return chains_; }
  const std::string& Name(std::size_t i) const { return pairs_[i].name; }
  // Candidate i's table, as it was loaded.
  std::unique_ptr<SubstitutionTable> Table(std::size_t i) const;

 private:
  struct Pairs {
    std::string name;
    std::int32_t entryCount = 0;
    std::vector<std::uint8_t> sources;  // of the entries the table stores
    std::vector<std::uint8_t> targets;
  };
  bool Has(const std::string& name) const;
  void Add(const std::string& name, const SubstitutionTable& table);
  void AddGiven(const std::string& table);

  TableChains chains_;
  std::vector<Pairs> pairs_;
};

}  // namespace sorvel::recode
