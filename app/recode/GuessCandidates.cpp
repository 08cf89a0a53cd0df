// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuessCandidates.h"

#include <algorithm>

#include "Messages.h"
#include "TableLookup.h"
#include "ToolFailure.h"
#include "ToolTable.h"
#include "guess/Utf8Repairs.h"

namespace sorvel::recode {
namespace {

// Their results are UTF-8, which the guess does not read.
bool IntoUtf8(const std::string& name) { return name.ends_with(kUtf8TableSuffix); }

}  // namespace

GuessCandidates::GuessCandidates(const Options& options) {
  for (const InstalledTable& installed : ListInstalledTables(UnreadableFolder::kFails)) {
    if (IntoUtf8(installed.name)) continue;
    Add(installed.name, *LoadToolTable(installed.path.string()).table);
  }
  for (const std::string& table : options.tables) AddGiven(table);
  if (pairs_.empty()) throw FileFailure{InstalledTablesFolder().string(), _("no tables to try")};
}

std::unique_ptr<SubstitutionTable> GuessCandidates::Table(std::size_t i) const {
  const Pairs& pairs = pairs_[i];
  auto table = std::make_unique<SubstitutionTable>();
  table->EntryCount = pairs.entryCount;
  std::copy(pairs.sources.begin(), pairs.sources.end(), table->SourceChars.begin() + 1);
  std::copy(pairs.targets.begin(), pairs.targets.end(), table->TargetChars.begin() + 1);
  return table;
}

bool GuessCandidates::Has(const std::string& name) const {
  return std::any_of(pairs_.begin(), pairs_.end(),
                     [&](const Pairs& pairs) { return pairs.name == name; });
}

void GuessCandidates::Add(const std::string& name, const SubstitutionTable& table) {
  chains_.Add({name, &table});
  const auto stored = static_cast<std::size_t>(table.StoredEntries());
  pairs_.push_back({name,
                    table.EntryCount,
                    {table.SourceChars.begin() + 1, table.SourceChars.begin() + 1 + stored},
                    {table.TargetChars.begin() + 1, table.TargetChars.begin() + 1 + stored}});
}

void GuessCandidates::AddGiven(const std::string& table) {
  if (RepairNamed(table)) return;  // a candidate anyway
  const std::vector<std::string> chain = ChainOf(table);
  if (chain.size() > 1) {
    throw UsageFailure{
        Format(_("'%s' is a chain of tables: give its tables one by one, with '--depth 2'"),
               table.c_str())};
  }
  if (table == kNoTable || Has(table)) return;
  const ToolTable loaded = LoadToolTable(table);
  WarnAboutTable(loaded);
  Add(table, *loaded.table);
}

}  // namespace sorvel::recode
