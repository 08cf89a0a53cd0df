// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuessCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "AlikeChoice.h"
#include "FileConversion.h"
#include "GuessCandidates.h"
#include "GuessLine.h"
#include "InputChain.h"
#include "Messages.h"
#include "RepairConversion.h"
#include "StandardStreams.h"
#include "TableLookup.h"
#include "ToolTable.h"
#include "guess/AutoChoice.h"
#include "guess/TableGuess.h"
#include "guess/Utf8Repairs.h"
#include "guess/Utf8Text.h"
#include "table/TableTextReader.h"

namespace sorvel::recode {
namespace {

// The start of the stream that the guess reads: at most kGuessPrefixBytes,
// plus one byte that tells whether there is more. Reading stops after a byte
// 26: nothing after it counts, and the cut is then in the block read last,
// where the conversion's warning looks for it.
struct Prefix {
  std::vector<std::uint8_t> bytes;
  bool whole = false;  // nothing of the stream that counts is left unread
  std::span<const std::uint8_t> scored() const {
    return std::span(bytes).first(std::min(bytes.size(), kGuessPrefixBytes));
  }
};

Prefix ReadPrefix(ByteSource& input) {
  Prefix prefix;
  prefix.bytes.resize(kGuessPrefixBytes + 1);
  std::size_t got = 0;
  bool cut = false;
  while (got < prefix.bytes.size() && !cut) {
    const std::size_t n = input.Read(std::span(prefix.bytes).subspan(got));
    if (n == 0) break;
    cut = std::find(prefix.bytes.begin() + static_cast<std::ptrdiff_t>(got),
                    prefix.bytes.begin() + static_cast<std::ptrdiff_t>(got + n),
                    kEndOfContent) != prefix.bytes.begin() + static_cast<std::ptrdiff_t>(got + n);
    got += n;
  }
  prefix.bytes.resize(got);
  prefix.whole = cut || got <= kGuessPrefixBytes;
  return prefix;
}

// The bytes already read, then the rest of the stream.
class ReplaySource : public ByteSource {
 public:
  ReplaySource(std::span<const std::uint8_t> read, ByteSource& rest) : read_(read), rest_(rest) {}
  std::size_t Read(std::span<std::uint8_t> dst) override {
    if (read_.empty()) return rest_.Read(dst);
    const std::size_t n = std::min(dst.size(), read_.size());
    std::copy_n(read_.begin(), n, dst.begin());
    read_ = read_.subspan(n);
    return n;
  }

 private:
  std::span<const std::uint8_t> read_;
  ByteSource& rest_;
};

// --to-utf8: a last table SET_to_cp1251 gives way to SET_to_utf-8, which also
// knows the characters that Windows-1251 lacks; after any other chain, or
// none, cp1251_to_utf-8 follows.
struct Utf8Step {
  std::string table;
  bool replacesLast = false;
};

Utf8Step Utf8StepAfter(const std::vector<std::string>& chain) {
  if (!chain.empty() && chain.back().ends_with(kWindows1251TableSuffix)) {
    const std::string& last = chain.back();
    const std::string set = last.substr(0, last.size() - std::strlen(kWindows1251TableSuffix));
    const std::string table = set + kUtf8TableSuffix;
    if (!LookedUpInVain(table)) return {table, true};
  }
  return {kWindows1251ToUtf8, false};
}

std::string ChainName(const std::vector<std::string>& chain) {
  std::string name;
  for (const std::string& table : chain) name += (name.empty() ? "" : ",") + table;
  return name.empty() ? kNoTable : name;
}

std::vector<Guess> Rank(const Options& options, const TableChains& chains, const Prefix& prefix) {
  std::vector<Guess> ranked = GuessTables(prefix.scored(), chains, options.depth);
  AddUtf8Repairs(prefix.scored(), prefix.whole, ranked);
  return ranked;
}

// What the guess makes of the bytes read, in Windows-1251.
std::string Result(const Guess& guess, const TableChains& chains, const Prefix& prefix) {
  if (!guess.repair) return chains.Result(guess.tables, prefix.scored());
  return Utf8AsWindows1251(RepairedPrefix(prefix.scored(), prefix.whole, *guess.repair).value());
}

void SayConverting(const std::string& used) {
  if (used == kNoTable) {
    std::fprintf(stderr, _("%s: converting with no table (\"-\")\n"), kProgram);
  } else {
    std::fprintf(stderr, _("%s: converting with \"%s\"\n"), kProgram, used.c_str());
  }
}

}  // namespace

int RunGuess(const Options& options) {
  const GuessCandidates candidates(options);
  InputChain input(options.inputs);
  const Prefix prefix = ReadPrefix(input);
  if (IsUtf8Text(prefix.scored(), prefix.whole)) {
    std::fprintf(stderr, _("%s: the input is UTF-8 text\n"), kProgram);
  }
  const TableChains& chains = candidates.chains();
  std::string text;
  for (const Guess& guess : Rank(options, chains, prefix)) {
    text += GuessLine(guess, Result(guess, chains, prefix), options.form);
  }
  WriteStandardOutput(text);
  return input.failed() ? 1 : 0;
}

int RunAuto(const Options& options) {
  const GuessCandidates candidates(options);
  InputChain input(options.inputs, options.output == "-");
  const Prefix prefix = ReadPrefix(input);
  const TableChains& chains = candidates.chains();
  const std::vector<Guess> ranked = Rank(options, chains, prefix);
  const AutoChoice choice = ChooseAutomatically(prefix.scored(), prefix.whole, ranked);
  if (!choice.guess) {
    std::fprintf(stderr, _("%s: no table chosen: %s\n"), kProgram, choice.refusal.c_str());
    return 1;
  }
  const Guess& best = ranked[*choice.guess];
  ReplaySource replay(prefix.bytes, input);
  if (best.repair) {
    // Its result is the UTF-8 text itself, with --to-utf8 or without.
    SayConverting(best.names.front());
    return RepairFiles(input, replay, options.inputs, options.output, *best.repair, {}) ? 0 : 1;
  }
  // Chains that agree on the bytes read: the rest of the input decides.
  const std::size_t alike = prefix.whole ? 0 : ChooseAmongAlike(options.inputs, chains, best);
  std::vector<std::unique_ptr<SubstitutionTable>> loaded;
  std::vector<const SubstitutionTable*> tables;
  std::vector<std::string> chain;
  for (const std::size_t i : best.chains[alike]) {
    loaded.push_back(candidates.Table(i));
    tables.push_back(loaded.back().get());
    chain.push_back(candidates.Name(i));
  }
  std::optional<ToolTable> intoUtf8;
  if (options.toUtf8) {
    const Utf8Step step = Utf8StepAfter(chain);
    intoUtf8 = LoadToolTable(step.table);
    if (step.replacesLast) {
      tables.pop_back();
      chain.pop_back();
    }
    tables.push_back(intoUtf8->table.get());
    chain.push_back(step.table);
  }
  SayConverting(ChainName(chain));
  return ConvertFiles(input, replay, options.inputs, options.output, tables) ? 0 : 1;
}

}  // namespace sorvel::recode
