#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "guess/CharModel.h"
#include "table/SubstitutionTable.h"

namespace sorvel {

// How much of an input the guess reads: enough for any text's statistics,
// little enough that every candidate is scored in a few milliseconds.
inline constexpr std::size_t kGuessPrefixBytes = std::size_t{64} << 10;
// A chain of two tables is a less likely story than one table: its score
// pays this much, so a chain wins only where it reads clearly better.
inline constexpr double kChainPenaltyBits = 8.0;

struct NamedTable {
  std::string name;
  const SubstitutionTable* table = nullptr;
};

// One result of the input, with every candidate that yields it.
struct Guess {
  // Each name a chain: "-" for no table, "A" or "A,B"; the first is the best.
  std::vector<std::string> names;
  // The tables of the first name, in run order (empty for "-").
  std::vector<std::size_t> tables;
  double score = 0;  // the text's bits, less the chain penalty
  TextScore text;
  std::string result;  // the output for the prefix that was read
};

// Tries no table, every table and, with depth 2, every pair of tables on
// `prefix`; returns the results best first. Candidates with byte-identical
// results are shown as one; where `prefix` is not the whole input, only when
// their tables agree on every byte.
std::vector<Guess> GuessTables(std::span<const std::uint8_t> prefix, bool wholeInput,
                               const std::vector<NamedTable>& tables, int depth,
                               const CharModel& model = CharModel::Embedded());

}  // namespace sorvel
