// SPDX-License-Identifier: GPL-3.0-or-later
#include "RepairConversion.h"

#include <algorithm>

#include "FileConversion.h"
#include "Messages.h"
#include "TableLookup.h"
#include "ToolFailure.h"
#include "guess/Utf8Repairs.h"
#include "recode/Conversion.h"
#include "recode/Utf8RepairSource.h"

namespace sorvel::recode {
namespace {

// Takes a UTF-8 repair off the front of a chain of tables and runs the conversion with it.
// TakeRepair returns the set and leaves only the rest of the chain in the list; RepairFiles then
// puts a Utf8RepairSource before the tables, so they map text that is already repaired. A
// RepairFailure carries an offset in the whole stream, which the chain turns into an input and a
// place in it before FaultText words the fault.
std::string FaultText(const RepairFault& fault, std::uint64_t offset, MisreadSet set) {
  const std::string name = RepairName(set);
  const auto at = static_cast<unsigned long long>(offset);
  switch (fault.kind) {
    case RepairFault::Kind::kLacking:
      return Format(_("U+%04X at offset %llu is no character of %s: \"%s\" cannot repair it"),
                    static_cast<unsigned>(fault.character), at, MisreadSetName(set), name.c_str());
    case RepairFault::Kind::kNotUtf8Back:
      return Format(_("the characters at offset %llu give no UTF-8 text in %s: \"%s\" cannot "
                      "repair them"),
                    at, MisreadSetName(set), name.c_str());
    case RepairFault::Kind::kNotUtf8:
      break;
  }
  // Also ends a kind that the switch does not name, so a text comes back on every path.
  return Format(_("no UTF-8 text at offset %llu: \"%s\" cannot repair it"), at, name.c_str());
}

}  // namespace

std::optional<MisreadSet> TakeRepair(std::vector<std::string>& parts) {
  const auto repair = std::find_if(parts.begin(), parts.end(),
                                   [](const std::string& part) { return RepairNamed(part); });
  if (repair == parts.end()) return std::nullopt;
  if (repair != parts.begin()) {
    throw UsageFailure{Format(
        _("'%s' repairs the input as it is read: it can only come first in a chain of tables"),
        repair->c_str())};
  }
  // The set is read before erase removes the part that names it. {"utf-8:cp1251", "x"} leaves
  // {"x"}; a repair alone leaves an empty list, and then no table maps the repaired text.
  const std::optional<MisreadSet> set = RepairNamed(parts.front());
  parts.erase(parts.begin());
  return set;
}

bool RepairFiles(InputChain& chain, ByteSource& input, const std::vector<std::string>& inputs,
                 const std::string& output, MisreadSet set,
                 const std::vector<const SubstitutionTable*>& tables) {
  try {
    return ConvertFiles(chain, input, inputs, output, [&](ByteSource& from, ByteSink& into) {
      Utf8RepairSource repaired(from, set);
      Convert(repaired, into, tables);
      return repaired.cut();
    });
  } catch (const RepairFailure& failure) {
    // The offset counts from the start of the stream that `chain` joins, so `chain` has to be the
    // one that `input` was read through.
    const InputChain::Place place = chain.Locate(failure.fault.offset);
    throw FileFailure{place.input, FaultText(failure.fault, place.offset, set)};
  }
}

}  // namespace sorvel::recode
