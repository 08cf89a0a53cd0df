// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GuessCandidates.h"
#include "TempDir.h"
#include "ToolTable.h"

namespace sorvel::recode {
namespace {

// Checks that GuessCandidates holds the same tables that LoadToolTable() reads from the files.
// Pairs() and ManyPairs() build the table text, the test writes one file per case, and SameTable()
// compares both results. The count goes into the text as given, independent of the pairs, so a
// case can make the two disagree.
std::string Pairs(const std::string& count, const std::string& pairs) {
  std::string table = count + " a table of the user's\r\n";
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) table += pairs.substr(i, 2) + "\r\n";
  return table;
}

std::string ManyPairs(std::size_t n) {
  std::string pairs;
  for (std::size_t i = 0; i < n; ++i) {
    // Sources repeat after 64 pairs but targets after 61, so a repeated source byte gets another
    // target: pair 0 is 0x80 to 0xC0, pair 64 is 0x80 to 0xC3.
    pairs += static_cast<char>(0x80 + i % 64);
    pairs += static_cast<char>(0xC0 + i % 61);
  }
  return pairs;
}

// The compared lengths come from size(), not EntryCount, so a difference beyond the counted
// entries is noticed too.
bool SameTable(const SubstitutionTable& a, const SubstitutionTable& b) {
  return a.EntryCount == b.EntryCount &&
         std::memcmp(a.SourceChars.data(), b.SourceChars.data(), a.SourceChars.size()) == 0 &&
         std::memcmp(a.TargetChars.data(), b.TargetChars.data(), a.TargetChars.size()) == 0;
}

// The conversion of --auto takes the table that the candidates kept: the one
// it would have loaded from the file, whatever the file holds.
TEST(GuessCandidates, GiveBackEachTableAsItWasLoaded) {
  TempDir dir;
  const struct {
    const char* what;
    std::string table;
  } cases[] = {
      {"swaps", Pairs("3", "\xE0\xE1\xE1\xE0 _")},
      {"one byte into two", Pairs("2",
                                  "\xE0"
                                  "a\xE0"
                                  "b")},
      {"into byte 26", Pairs("2", "\xF1\x1A.\x1A")},
      {"no pairs", Pairs("0", "")},
      {"a count below zero", Pairs("-2", "\xE0\xE1")},
      {"more pairs than the count", Pairs("1", "\xE0\xE1\xE1\xE0")},
      {"more than the capacity", Pairs(std::to_string(kTableCapacity + 3),
                                       ManyPairs(static_cast<std::size_t>(kTableCapacity) + 3))},
  };
  Options options;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string path = "./t" + std::to_string(i) + ".txt";
    WriteFileBytes(path, cases[i].table);
    options.tables.push_back(path);
  }
  const GuessCandidates candidates(options);
  // The user's tables are expected last, one chain each in the order of options.tables; chain
  // installed + 2 is then cases[2].
  const std::size_t installed = candidates.chains().size() - std::size(cases);
  ASSERT_GT(installed, 0u);
  for (std::size_t i = 0; i < candidates.chains().size(); ++i) {
    const std::string& name = candidates.Name(i);
    const std::string what = i < installed ? name : cases[i - installed].what;
    // Loaded afresh by the candidate's own name, which gives an independent table to compare with.
    const ToolTable loaded = LoadToolTable(name);
    EXPECT_TRUE(SameTable(*candidates.Table(i), *loaded.table)) << what;
  }
}

}  // namespace
}  // namespace sorvel::recode
