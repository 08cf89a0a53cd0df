// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charset/MisreadSets.h"
#include "guess/CharModel.h"
#include "guess/TableChains.h"

namespace sorvel {

// How much of an input the guess reads: enough for any text's statistics,
// little enough that every candidate is scored in a few milliseconds.
inline constexpr std::size_t kGuessPrefixBytes = std::size_t{64} << 10;
// A chain of two tables is a less likely story than one table: its score
// pays this much, so a chain wins only where it reads clearly better.
inline constexpr double kChainPenaltyBits = 8.0;
// A table out of Windows-1251 ("cp1251_to_..."), its result read as
// Windows-1251 again, undoes a wrong conversion: a rarer story than text in
// another set, so it pays this much. Chosen on the development texts
// (bench/guess_development.py); more costs repairs of short texts more than
// it gains on the others.
inline constexpr double kRepairTablePenaltyBits = 2.0;
// The tables that pay it, by name.
bool UndoesAConversion(std::string_view tableName);
// One reading is taken over another only when it is clearly better: this many
// bits, a likelihood 2^14 times higher. Chosen on the development texts
// (bench/guess_mixed.py --development --outside): at 16 bits more file names
// and short pieces whose best reading is right were refused; at 12 file names
// began to be converted wrongly.
inline constexpr double kAutoMinMarginBits = 14.0;

// One result of the bytes read, with every candidate that yields it.
struct Guess {
  // Each chain that yields it, by name ("-" for no table, "A" or "A,B") and by
  // its tables, shorter chains first, then in the order of the tables; the
  // first is the one taken. Read in part, their maps may differ on bytes
  // that were not read.
  std::vector<std::string> names;
  std::vector<Chain> chains;
  Chain tables;      // the first chain's
  double score = 0;  // the text's bits, less the first chain's penalty
  // The same with the text read as following a sentence's end.
  double scoreAfterSentence = 0;
  TextScore text;  // with its Cyrillic words' bits for the first guess only
  // The same for a result in capitals read as in small letters (for others
  // `score` again), where the ranking needed it: turning capitals into small
  // letters is no reason to take a chain.
  std::optional<double> caselessScore;
  // A longer chain than the first guess's, whose result differs from that
  // one's only in letter case: it counts as that one.
  bool caseVariantOfFirst = false;
  // A result near the first guess's that is no text anyone writes, where
  // that one is (guess/UnwrittenText.h): no rival of it.
  bool unwrittenBesideFirst = false;
  // Not a chain of tables but the repair of UTF-8 text read in this set
  // (guess/Utf8Repairs.h); `chains` and `tables` are then empty.
  std::optional<MisreadSet> repair;
};

// Tries no table, every table and, with depth 2, every pair of tables on
// `prefix`; returns the results best first. A chain of two comes before the
// best of no table and single tables only when it leads that one by the
// margin, both as its letters stand and with a text in capitals read as in
// small letters.
std::vector<Guess> GuessTables(std::span<const std::uint8_t> prefix, const TableChains& tables,
                               int depth, const CharModel& model = CharModel::Embedded());
std::vector<Guess> GuessTables(std::span<const std::uint8_t> prefix,
                               const std::vector<NamedTable>& tables, int depth,
                               const CharModel& model = CharModel::Embedded());

// The same for the given chains alone.
std::vector<Guess> RankChains(std::span<const std::uint8_t> input, const TableChains& tables,
                              const std::vector<Chain>& chains,
                              const CharModel& model = CharModel::Embedded());

// How many bits `first` reads better than `other`; none where `other` counts
// as `first` or is no rival of it. Against a longer chain the better of the two scores (as the
// letters stand, and caseless) counts, against a shorter one the worse.
std::optional<double> Lead(const Guess& first, const Guess& other);
// The same by their scores after a sentence's end.
std::optional<double> LeadAfterSentence(const Guess& first, const Guess& other);

}  // namespace sorvel
