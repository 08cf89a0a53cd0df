// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckTable.h"

#include <array>
#include <cstdio>
#include <map>

#include "Messages.h"
#include "recode/ByteMap.h"
#include "table/TableTextReader.h"

namespace sorvel::recode {
namespace {

// So many bytes of an image are listed; the rest is counted.
constexpr std::size_t kBytesListed = 16;

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", byte);
  return text;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return _("nothing");
  std::string text;
  for (std::uint8_t b : bytes.first(std::min(bytes.size(), kBytesListed))) {
    text += (text.empty() ? "" : " ") + Hex(b);
  }
  if (bytes.size() > kBytesListed) {
    text += Format(Plural(" ... (%zu byte)", " ... (%zu bytes)", bytes.size()), bytes.size());
  }
  return text;
}

// Numbers in ascending order, runs as first-last: "2, 5-9".
template <class Number, class Show>
std::string Runs(const std::vector<Number>& numbers, Show show) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + show(numbers[i]) + (j > i ? "-" + show(numbers[j]) : "");
    i = j + 1;
  }
  return text;
}

std::string ByteList(const std::vector<std::uint8_t>& bytes) { return Runs(bytes, Hex); }

// The pair numbers with each source, in table order.
std::array<std::vector<std::int32_t>, 256> PairsBySource(const SubstitutionTable& table) {
  std::array<std::vector<std::int32_t>, 256> pairs;
  for (std::int32_t i = 1; i <= table.StoredEntries(); ++i)
    pairs[table.SourceChars[i]].push_back(i);
  return pairs;
}

class Findings {
 public:
  Findings(std::vector<Finding>& found, const std::string& table) : found_(found), table_(table) {}
  void Fault(const std::string& text) { found_.push_back({table_, text, false}); }
  void Note(const std::string& text) { found_.push_back({table_, text, true}); }

 private:
  std::vector<Finding>& found_;
  std::string table_;
};

void CheckEndingPairs(const std::vector<std::int32_t>& pairs, Findings& findings) {
  if (pairs.empty()) return;
  findings.Fault(
      Format(Plural("pair %s has the source %s, which ends the input, so it never applies (a "
                    "count above the number of pair lines makes such pairs)",
                    "pairs %s have the source %s, which ends the input, so they never apply (a "
                    "count above the number of pair lines makes such pairs)",
                    pairs.size()),
             PairRanges(pairs).c_str(), Hex(kEndOfContent).c_str()));
}

void CheckSources(const SubstitutionTable& table, const ByteMap& map,
                  const std::array<std::vector<std::int32_t>, 256>& bySource, Findings& findings) {
  for (int b = 0; b < 256; ++b) {
    if (b == kEndOfContent || bySource[b].empty()) continue;
    std::vector<std::int32_t> kept;
    for (std::int32_t i : bySource[b]) {
      if (table.TargetChars[i] == b) kept.push_back(i);
    }
    if (!kept.empty()) {
      findings.Note(
          Format(Plural("pair %s maps %s to itself", "pairs %s map %s to itself", kept.size()),
                 PairRanges(kept).c_str(), Hex(b).c_str()));
    }
    if (bySource[b].size() > 1) {
      findings.Note(Format(_("%s is the source of pairs %s: it becomes %s, in that order"),
                           Hex(b).c_str(), PairRanges(bySource[b]).c_str(),
                           HexBytes(map.TargetsOf(b)).c_str()));
    }
  }
}

// Two bytes with one image cannot both be given back.
void CheckImages(const ByteMap& map, const std::array<std::vector<std::int32_t>, 256>& bySource,
                 Findings& findings) {
  std::map<std::vector<std::uint8_t>, std::vector<std::uint8_t>> byImage;
  for (int b = 0; b < 256; ++b) {
    if (b == kEndOfContent) continue;
    const auto targets = map.TargetsOf(b);
    byImage[{targets.begin(), targets.end()}].push_back(b);
  }
  const std::string unchanged = _(" (unchanged)");
  for (const auto& [image, sources] : byImage) {
    if (sources.size() < 2) continue;
    std::string from;
    for (std::uint8_t s : sources) {
      from += (from.empty() ? "" : ", ") + Hex(s) + (bySource[s].empty() ? unchanged : "");
    }
    const char* format = sources.size() == 2 ? _("%s both become %s: not reversible")
                                             : _("%s all become %s: not reversible");
    findings.Fault(Format(format, from.c_str(), HexBytes(image).c_str()));
  }
}

void CheckPairs(const ToolTable& t, Findings& findings) {
  const SubstitutionTable& table = *t.table;
  const auto bySource = PairsBySource(table);
  const ByteMap map(table);
  CheckEndingPairs(bySource[kEndOfContent], findings);
  CheckSources(table, map, bySource, findings);
  CheckImages(map, bySource, findings);
  std::vector<std::uint8_t> untouched;
  for (int b = 128; b < 256; ++b) {
    if (bySource[b].empty()) untouched.push_back(b);
  }
  if (!untouched.empty()) {
    findings.Note(Format(_("bytes 128-255 that no pair maps, so they pass unchanged: %s"),
                         ByteList(untouched).c_str()));
  }
}

void CheckHead(const ToolTable& t, Findings& findings) {
  for (const std::string& text : HeadFindings(t)) findings.Fault(text);
}

// The bytes for which `reverse` applied to the image under `forward` is not
// the byte again; a byte 26 in between ends the way back as it ends a run.
void CheckReverse(const ToolTable& forward, const ToolTable& reverse, Findings& findings) {
  const ByteMap there(*forward.table);
  const ByteMap back(*reverse.table);
  for (int b = 0; b < 256; ++b) {
    if (b == kEndOfContent) continue;
    std::vector<std::uint8_t> result;
    for (std::uint8_t m : there.TargetsOf(b)) {
      if (m == kEndOfContent) break;
      const auto targets = back.TargetsOf(m);
      result.insert(result.end(), targets.begin(), targets.end());
    }
    if (result.size() == 1 && result[0] == b) continue;
    findings.Fault(Format(_("%s becomes %s, and %s makes that %s, not %s"), Hex(b).c_str(),
                          HexBytes(there.TargetsOf(b)).c_str(), reverse.name.c_str(),
                          HexBytes(result).c_str(), Hex(b).c_str()));
  }
}

}  // namespace

std::string PairRanges(const std::vector<std::int32_t>& pairs) {
  return Runs(pairs, [](std::int32_t i) { return std::to_string(i); });
}

std::vector<Finding> CheckTable(const ToolTable& table, const ToolTable* reverse) {
  std::vector<Finding> found;
  Findings findings(found, table.name);
  CheckHead(table, findings);
  CheckPairs(table, findings);
  if (reverse != nullptr) {
    Findings ofReverse(found, reverse->name);
    CheckHead(*reverse, ofReverse);
    CheckReverse(table, *reverse, findings);
  }
  return found;
}

std::string FindingLine(const Finding& finding) {
  if (finding.note) return Format(_("%s: note: %s\n"), finding.table.c_str(), finding.text.c_str());
  return finding.table + ": " + finding.text + "\n";
}

}  // namespace sorvel::recode
