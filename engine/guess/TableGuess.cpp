// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/TableGuess.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "guess/ByteWindows.h"
#include "guess/CaseFold.h"
#include "guess/UnwrittenText.h"
#include "table/TableTextReader.h"

namespace sorvel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The order matters, because later stable sorts keep it among equals: no table, then single
// tables, then pairs. Pairs include both orders and a table with itself, so 3 tables at depth 2
// give 1 + 3 + 9 = 13 chains.
std::vector<Chain> Chains(std::size_t tableCount, int depth) {
  std::vector<Chain> chains{{}};
  for (std::size_t a = 0; a < tableCount; ++a) chains.push_back({a});
  if (depth >= 2) {
    for (std::size_t a = 0; a < tableCount; ++a) {
      for (std::size_t b = 0; b < tableCount; ++b) chains.push_back({a, b});
    }
  }
  return chains;
}

// No table and one table are the simplest stories alike.
std::size_t Links(const Guess& guess) { return std::max<std::size_t>(guess.tables.size(), 1); }

// How many bits `first` leads `other` by `score`; as Lead.
std::optional<double> LeadBy(double Guess::*score, const Guess& first, const Guess& other) {
  if (other.caseVariantOfFirst || other.unwrittenBesideFirst) return std::nullopt;
  const double plain = first.*score - other.*score;
  // The caseless scores are filled in only for guesses the ranking had to compare so; unless both
  // have one, the plain lead stands.
  if (!first.caselessScore || !other.caselessScore) return plain;
  const double caseless = *first.caselessScore - *other.caselessScore;
  // The longer chain has to earn its place under both readings. With a plain lead of 10 bits and a
  // caseless one of 16, `first` leads a longer chain by 16 but a shorter one by only 10.
  if (Links(other) > Links(first)) return std::max(plain, caseless);
  if (Links(other) < Links(first)) return std::min(plain, caseless);
  return plain;
}

// What decides a chain's result on the bytes read: the image of each byte
// that occurs there and whether the output ends after it. Chains with the
// same signature give the same result.
std::string Signature(const ChainMap& map, const std::array<bool, 256>& present) {
  std::string signature;
  for (std::size_t b = 0; b < 256; ++b) {
    if (!present[b]) continue;
    const std::string& image = map.ImageOf(static_cast<std::uint8_t>(b));
    const std::size_t length = image.size();
    // The length goes before the image as four bytes, low byte first, so that the borders between
    // images stay clear whatever bytes they hold; otherwise two different maps could yield one
    // signature and be merged.
    for (int shift = 0; shift < 32; shift += 8) signature += static_cast<char>(length >> shift);
    signature += image;
    signature += map.EndsAfter(static_cast<std::uint8_t>(b)) ? '1' : '0';
  }
  return signature;
}

// What `map` makes of each byte that occurs, where each of those has an image
// of one byte and the output goes on after it: then the result is the input
// byte for byte through it.
std::optional<std::array<std::uint8_t, 256>> ByteForByte(const ChainMap& map,
                                                         const std::array<bool, 256>& present) {
  std::array<std::uint8_t, 256> images{};
  for (std::size_t b = 0; b < 256; ++b) {
    if (!present[b]) continue;
    const std::string& image = map.ImageOf(static_cast<std::uint8_t>(b));
    // One byte that vanishes, grows or ends the output is enough to give up, since positions in
    // the result would no longer match those in the input.
    if (image.size() != 1 || map.EndsAfter(static_cast<std::uint8_t>(b))) return std::nullopt;
    images[b] = static_cast<std::uint8_t>(image[0]);
  }
  return images;
}

// Ranks one set of chains on one input. Collect fills `guesses_`, and the later steps reorder and
// mark them in place. It keeps references to the tables and the model, which must outlive it, and
// serves for one Rank call, as that moves the guesses out.
class Ranking {
 public:
  // A conversion reads up to the first byte 26.
  Ranking(std::span<const std::uint8_t> input, const TableChains& tables, const CharModel& model)
      : input_(input),
        read_(input.first(static_cast<std::size_t>(
            std::find(input.begin(), input.end(), kEndOfContent) - input.begin()))),
        windows_(read_),
        tables_(tables),
        model_(model) {
    // Only bytes before the first byte 26 count as present, so chains that differ on other bytes
    // alone fall together into one guess.
    for (const std::uint8_t byte : read_) present_[byte] = true;
    for (std::size_t table = 0; table < tables.size(); ++table) {
      repairs_.push_back(UndoesAConversion(tables.Name({table})));
    }
  }

  std::vector<Guess> Rank(const std::vector<Chain>& chains) {
    Collect(chains);
    // Equal scores go to the shorter chain, and what is still equal keeps the order in which the
    // chains were tried.
    std::stable_sort(guesses_.begin(), guesses_.end(), [](const Guess& a, const Guess& b) {
      if (a.score != b.score) return a.score > b.score;
      return a.tables.size() < b.tables.size();
    });
    // This settles which guess is first, so it must run before the rivals are marked, as the marks
    // hold relative to that one.
    PutChainsThatDoNotLeadAfterTheBestSingle();
    MarkNoRivalsOfTheFirst();
    if (!guesses_.empty()) {
      Guess& first = guesses_.front();
      // Collect scored without the Cyrillic words' bits, so the winner is scored again with the
      // default parts. Only `text` is replaced; `score` and the order stay.
      first.text = Score(tables_.Map(first.tables), {});
    }
    return std::move(guesses_);
  }

 private:
  // Groups the chains by what they make of the bytes read, so that the model scores each distinct
  // result once however many chains lead to it.
  void Collect(const std::vector<Chain>& chains) {
    std::unordered_map<std::string, std::size_t> bySignature;
    for (const Chain& chain : chains) {
      const ChainMap map = tables_.Map(chain);
      // The map stores the index that the new guess will get when it is pushed below; a chain with
      // a known signature only joins that guess.
      const auto [at, added] = bySignature.try_emplace(Signature(map, present_), guesses_.size());
      if (!added) {
        guesses_[at->second].chains.push_back(chain);
        continue;
      }
      Guess guess;
      guess.chains = {chain};
      guess.text = Score(map, {.cyrillicBits = false});
      guesses_.push_back(std::move(guess));
    }
    // Penalties wait until every chain is grouped, because the cheapest chain of a group stands
    // for it. On equal penalties the one tried first does.
    for (Guess& guess : guesses_) {
      std::stable_sort(guess.chains.begin(), guess.chains.end(),
                       [this](const Chain& a, const Chain& b) { return Penalty(a) < Penalty(b); });
      for (const Chain& chain : guess.chains) guess.names.push_back(tables_.Name(chain));
      guess.tables = guess.chains.front();
      guess.score = guess.text.bits - Penalty(guess.tables);
      guess.scoreAfterSentence = guess.text.bitsAfterSentence - Penalty(guess.tables);
    }
  }

  // No table and an ordinary single table cost nothing, a single repair table 2 bits, and a pair 8
  // bits plus 2 for each repair table in it, so 10 with one.
  double Penalty(const Chain& chain) const {
    double bits = kChainPenaltyBits * static_cast<double>(chain.size() > 1 ? chain.size() - 1 : 0);
    for (const std::size_t table : chain) bits += repairs_[table] ? kRepairTablePenaltyBits : 0;
    return bits;
  }

  // What the model makes of the result of `map`.
  TextScore Score(const ChainMap& map, ScoreParts parts) const {
    // Where every byte maps to one byte, the windows counted once for the input serve this
    // candidate too, and no result string has to be built.
    if (const auto images = ByteForByte(map, present_)) {
      return model_.Score(windows_, *images, parts);
    }
    std::string result;
    map.Apply(input_, result);
    return model_.Score(Bytes(result), parts);
  }

  // Works once per guess, as a score already there is kept. A result not in capitals takes its
  // plain score over; one in capitals is scored anew, less the same penalty, so that both kinds
  // compare.
  void ScoreCaseless(Guess& guess) const {
    if (guess.caselessScore) return;
    if (!InCapitals(guess.text)) {
      guess.caselessScore = guess.score;
      return;
    }
    const ScoreParts caseless{.caseless = true, .cyrillicBits = false};
    guess.caselessScore = model_.Score(Bytes(tables_.Result(guess.tables, input_)), caseless).bits -
                          Penalty(guess.tables);
  }

  // With scores of 60 and 50 for two pairs and 40 for the best single, and caseless scores alike,
  // the first pair leads by 20 and stays ahead, while the second leads by 10 and moves behind the
  // single. The list is then no longer strictly in order of score.
  void PutChainsThatDoNotLeadAfterTheBestSingle() {
    const auto single = std::find_if(guesses_.begin(), guesses_.end(),
                                     [](const Guess& guess) { return Links(guess) == 1; });
    // Nothing to move where a single already leads or where only longer chains were given.
    if (single == guesses_.begin() || single == guesses_.end()) return;
    // The range takes in the single itself, since Lead compares caseless scores only when both
    // sides have one.
    for (auto guess = guesses_.begin(); guess != std::next(single); ++guess) ScoreCaseless(*guess);
    const Guess& best = *single;
    // The partition stops short of `single`, so `best` still refers to the same guess while the
    // chains before it move.
    const auto lagging = std::stable_partition(guesses_.begin(), single, [&](const Guess& chain) {
      return Lead(chain, best).value_or(0) >= kAutoMinMarginBits;
    });
    // Brings the single in front of the lagging chains and keeps their order among themselves.
    std::rotate(lagging, single, single + 1);
  }

  // The results near the first that count as no rival of it: no one writes
  // them, or a longer chain's differs from it only in case.
  void MarkNoRivalsOfTheFirst() {
    if (guesses_.empty()) return;
    Guess& first = guesses_.front();
    std::optional<std::string> firstResult;
    for (std::size_t i = 1; i < guesses_.size(); ++i) {
      Guess& other = guesses_[i];
      // Being close by either score is enough. A chain put behind the first despite a higher score
      // gives a negative difference and so counts as near too.
      const bool near = first.score - other.score < kAutoMinMarginBits ||
                        first.scoreAfterSentence - other.scoreAfterSentence < kAutoMinMarginBits;
      if (!near) continue;
      if (!firstResult) firstResult = tables_.Result(first.tables, input_);
      const std::string result = tables_.Result(other.tables, input_);
      other.unwrittenBesideFirst = ReadsAsNoWrittenText(*firstResult, result);
      // Case matters only for a longer chain within the margin by plain score; the caseless scores
      // set here are what Lead then uses for that pair.
      if (Links(other) <= Links(first) || first.score - other.score >= kAutoMinMarginBits) continue;
      ScoreCaseless(first);
      ScoreCaseless(other);
      other.caseVariantOfFirst = SameButForCase(*firstResult, result);
    }
  }

  std::span<const std::uint8_t> input_;
  // Must stay declared after `input_` and before `windows_`: members are initialised in this
  // order, and the windows are built from it.
  std::span<const std::uint8_t> read_;
  std::array<bool, 256> present_{};  // the bytes of read_
  ByteWindows windows_;
  const TableChains& tables_;
  const CharModel& model_;
  std::vector<Guess> guesses_;
  std::vector<bool> repairs_;  // by table: whether it undoes a conversion
};

}  // namespace

// Looks at the start of the name alone, so it expects one table's name, not that of a chain.
bool UndoesAConversion(std::string_view tableName) { return tableName.starts_with("cp1251_to_"); }

std::vector<Guess> RankChains(std::span<const std::uint8_t> input, const TableChains& tables,
                              const std::vector<Chain>& chains, const CharModel& model) {
  return Ranking(input, tables, model).Rank(chains);
}

std::vector<Guess> GuessTables(std::span<const std::uint8_t> prefix, const TableChains& tables,
                               int depth, const CharModel& model) {
  return RankChains(prefix, tables, Chains(tables.size(), depth), model);
}

std::vector<Guess> GuessTables(std::span<const std::uint8_t> prefix,
                               const std::vector<NamedTable>& tables, int depth,
                               const CharModel& model) {
  // The temporary TableChains lasts until the call returns, which is enough, as guesses name their
  // tables by index and copied name.
  return GuessTables(prefix, TableChains(tables), depth, model);
}

std::optional<double> Lead(const Guess& first, const Guess& other) {
  return LeadBy(&Guess::score, first, other);
}

std::optional<double> LeadAfterSentence(const Guess& first, const Guess& other) {
  return LeadBy(&Guess::scoreAfterSentence, first, other);
}

}  // namespace sorvel
