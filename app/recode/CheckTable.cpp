#include "CheckTable.h"

#include <array>
#include <cstdio>
#include <map>

#include "recode/ByteMap.h"
#include "table/TableTextReader.h"

namespace sorvel::recode {
namespace {

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", byte);
  return text;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t b : bytes) text += (text.empty() ? "" : " ") + Hex(b);
  return text.empty() ? "nothing" : text;
}

// The pair numbers with each source, in table order.
std::array<std::vector<std::int32_t>, 256> PairsBySource(const SubstitutionTable& table) {
  std::array<std::vector<std::int32_t>, 256> pairs;
  for (std::int32_t i = 1; i <= table.StoredEntries(); ++i)
    pairs[table.SourceChars[i]].push_back(i);
  return pairs;
}

std::string PairList(const std::vector<std::int32_t>& pairs) {
  std::string text;
  for (std::int32_t i : pairs) text += (text.empty() ? "" : ", ") + std::to_string(i);
  return text;
}

std::string Ranges(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t j = i;
    while (j + 1 < bytes.size() && bytes[j + 1] == bytes[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + Hex(bytes[i]) + (j > i ? "-" + Hex(bytes[j]) : "");
    i = j + 1;
  }
  return text;
}

class Findings {
 public:
  explicit Findings(std::vector<std::string>& lines) : lines_(lines) {}
  void Add(const std::string& table, const std::string& text) {
    lines_.push_back(table + ": " + text);
  }

 private:
  std::vector<std::string>& lines_;
};

void CheckHead(const ToolTable& t, Findings& findings) {
  for (const std::string& text : HeadFindings(t)) findings.Add(t.name, text);
}

void CheckPairs(const ToolTable& t, Findings& findings) {
  const SubstitutionTable& table = *t.table;
  const auto bySource = PairsBySource(table);
  if (!bySource[kEndOfContent].empty()) {
    findings.Add(t.name, "pairs " + PairList(bySource[kEndOfContent]) + " have the source " +
                             Hex(kEndOfContent) +
                             ", which ends the input, so they never apply (a count above the "
                             "number of pair lines makes such pairs)");
  }
  for (std::int32_t i = 1; i <= table.StoredEntries(); ++i) {
    if (table.SourceChars[i] != kEndOfContent && table.SourceChars[i] == table.TargetChars[i]) {
      findings.Add(t.name, "pair " + std::to_string(i) + " maps " + Hex(table.SourceChars[i]) +
                               " to itself");
    }
  }
  const ByteMap map(table);
  for (int b = 0; b < 256; ++b) {
    if (b == kEndOfContent || bySource[b].size() < 2) continue;
    findings.Add(t.name, Hex(b) + " is the source of pairs " + PairList(bySource[b]) +
                             ": it becomes " + HexBytes(map.TargetsOf(b)) + ", in that order");
  }
  // Two bytes with one image cannot both be given back.
  std::map<std::vector<std::uint8_t>, std::vector<std::uint8_t>> byImage;
  for (int b = 0; b < 256; ++b) {
    if (b == kEndOfContent) continue;
    const auto targets = map.TargetsOf(b);
    byImage[{targets.begin(), targets.end()}].push_back(b);
  }
  for (const auto& [image, sources] : byImage) {
    if (sources.size() < 2) continue;
    std::string from;
    for (std::uint8_t s : sources) {
      from += (from.empty() ? "" : ", ") + Hex(s) + (bySource[s].empty() ? " (unchanged)" : "");
    }
    findings.Add(t.name, from + (sources.size() == 2 ? " both" : " all") + " become " +
                             HexBytes(image) + ": not reversible");
  }
  std::vector<std::uint8_t> untouched;
  for (int b = 128; b < 256; ++b) {
    if (bySource[b].empty()) untouched.push_back(b);
  }
  if (!untouched.empty()) {
    findings.Add(t.name,
                 "bytes 128-255 that no pair maps, so they pass unchanged: " + Ranges(untouched));
  }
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
    findings.Add(forward.name, Hex(b) + " becomes " + HexBytes(there.TargetsOf(b)) + ", and " +
                                   reverse.name + " makes that " + HexBytes(result) + ", not " +
                                   Hex(b));
  }
}

}  // namespace

std::vector<std::string> CheckTable(const ToolTable& table, const ToolTable* reverse) {
  std::vector<std::string> lines;
  Findings findings(lines);
  CheckHead(table, findings);
  CheckPairs(table, findings);
  if (reverse != nullptr) {
    CheckHead(*reverse, findings);
    CheckReverse(table, *reverse, findings);
  }
  return lines;
}

}  // namespace sorvel::recode
