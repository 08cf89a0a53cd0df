#include "GuessCommand.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "AlikeChoice.h"
#include "FileConversion.h"
#include "InputChain.h"
#include "StandardStreams.h"
#include "TableLookup.h"
#include "ToolTable.h"
#include "Windows1251Text.h"
#include "guess/AutoChoice.h"
#include "guess/TableGuess.h"
#include "guess/Utf8Text.h"
#include "table/TableTextReader.h"

namespace sorvel::recode {
namespace {

// The candidates' tables: the installed ones, then those of -t.
struct Candidates {
  std::vector<ToolTable> loaded;
  std::vector<NamedTable> named;
};

Candidates LoadCandidates(const Options& options) {
  Candidates candidates;
  for (const InstalledTable& installed : ListInstalledTables()) {
    candidates.loaded.push_back(LoadToolTable(installed.path.string()));
    candidates.loaded.back().name = installed.name;
  }
  for (const std::string& table : options.tables) {
    const bool known = std::any_of(candidates.loaded.begin(), candidates.loaded.end(),
                                   [&](const ToolTable& t) { return t.name == table; });
    if (known) continue;
    candidates.loaded.push_back(LoadToolTable(table));
    WarnAboutTable(candidates.loaded.back());
  }
  for (const ToolTable& table : candidates.loaded) {
    candidates.named.push_back({table.name, table.table.get()});
  }
  return candidates;
}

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

std::string FirstLine(const std::string& result) {
  return result.substr(0, result.find_first_of("\r\n"));
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " = ") + name;
  return joined;
}

std::vector<Guess> Rank(const Options& options, const TableChains& chains, const Prefix& prefix) {
  return GuessTables(prefix.scored(), chains, options.depth);
}

}  // namespace

int RunGuess(const Options& options) {
  const Candidates candidates = LoadCandidates(options);
  InputChain input(options.inputs);
  const Prefix prefix = ReadPrefix(input);
  if (IsUtf8Text(prefix.scored(), prefix.whole)) {
    std::fprintf(stderr, "%s: the input is UTF-8 text\n", kProgram);
  }
  const TableChains chains(candidates.named);
  std::string text;
  for (const Guess& guess : Rank(options, chains, prefix)) {
    char score[32];
    std::snprintf(score, sizeof score, "%.1f", guess.score);
    const std::string line = FirstLine(chains.Result(guess.tables, prefix.scored()));
    text += JoinNames(guess.names) + "\t" + score + "\t" +
            (options.utf8 ? Windows1251ToTerminalUtf8(line) : line) + "\n";
  }
  WriteStandardOutput(text);
  return 0;
}

int RunAuto(const Options& options) {
  const Candidates candidates = LoadCandidates(options);
  InputChain input(options.inputs, options.output == "-");
  const Prefix prefix = ReadPrefix(input);
  const TableChains chains(candidates.named);
  const std::vector<Guess> ranked = Rank(options, chains, prefix);
  const AutoChoice choice = ChooseAutomatically(prefix.scored(), prefix.whole, ranked);
  if (!choice.guess) {
    std::fprintf(stderr, "%s: no table chosen: %s\n", kProgram, choice.refusal.c_str());
    return 1;
  }
  const Guess& best = ranked[*choice.guess];
  const std::size_t alike = prefix.whole ? 0 : ChooseAmongAlike(options.inputs, chains, best);
  std::vector<const SubstitutionTable*> tables;
  for (const std::size_t i : best.chains[alike]) tables.push_back(candidates.named[i].table);
  const std::string used = best.chains[alike].empty() ? std::string("no table (\"-\")")
                                                      : "\"" + best.names[alike] + "\"";
  std::fprintf(stderr, "%s: converting with %s\n", kProgram, used.c_str());
  ReplaySource replay(prefix.bytes, input);
  ConvertFiles(input, replay, options.inputs, options.output, tables);
  return 0;
}

}  // namespace sorvel::recode
