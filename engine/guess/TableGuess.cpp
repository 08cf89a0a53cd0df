#include "guess/TableGuess.h"

#include <algorithm>
#include <memory>

#include "recode/ByteMap.h"
#include "recode/ChainMap.h"

namespace sorvel {
namespace {

struct Candidate {
  std::vector<std::size_t> tables;
  ChainMap map;
  double score = 0;
  TextScore text;
  std::string result;
};

std::string ChainName(const std::vector<std::size_t>& chain,
                      const std::vector<NamedTable>& tables) {
  if (chain.empty()) return "-";
  std::string name;
  for (const std::size_t i : chain) {
    if (!name.empty()) name += ',';
    name += tables[i].name;
  }
  return name;
}

std::vector<std::vector<std::size_t>> Chains(std::size_t tableCount, int depth) {
  std::vector<std::vector<std::size_t>> chains{{}};
  for (std::size_t a = 0; a < tableCount; ++a) chains.push_back({a});
  if (depth >= 2) {
    for (std::size_t a = 0; a < tableCount; ++a) {
      for (std::size_t b = 0; b < tableCount; ++b) chains.push_back({a, b});
    }
  }
  return chains;
}

}  // namespace

std::vector<Guess> GuessTables(std::span<const std::uint8_t> prefix, bool wholeInput,
                               const std::vector<NamedTable>& tables, int depth,
                               const CharModel& model) {
  std::vector<std::unique_ptr<ByteMap>> maps;
  for (const NamedTable& table : tables) maps.push_back(std::make_unique<ByteMap>(*table.table));

  std::vector<Candidate> candidates;
  for (auto& chain : Chains(tables.size(), depth)) {
    Candidate candidate;
    for (const std::size_t i : chain) candidate.map.Then(*maps[i]);
    candidate.map.Apply(prefix, candidate.result);
    candidate.text = model.Score(
        {reinterpret_cast<const std::uint8_t*>(candidate.result.data()), candidate.result.size()});
    candidate.score =
        candidate.text.bits -
        kChainPenaltyBits * static_cast<double>(chain.size() > 1 ? chain.size() - 1 : 0);
    candidate.tables = std::move(chain);
    candidates.push_back(std::move(candidate));
  }
  // Best first; among equals, the shorter chain, then the order of the tables.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     if (a.score != b.score) return a.score > b.score;
                     return a.tables.size() < b.tables.size();
                   });

  std::vector<Guess> guesses;
  std::vector<const Candidate*> shown;
  for (const Candidate& candidate : candidates) {
    const std::string name = ChainName(candidate.tables, tables);
    bool merged = false;
    for (std::size_t i = 0; i < shown.size() && !merged; ++i) {
      if (shown[i]->result == candidate.result && (wholeInput || shown[i]->map == candidate.map)) {
        guesses[i].names.push_back(name);
        merged = true;
      }
    }
    if (merged) continue;
    shown.push_back(&candidate);
    guesses.push_back(
        {{name}, candidate.tables, candidate.score, candidate.text, candidate.result});
  }
  return guesses;
}

}  // namespace sorvel
