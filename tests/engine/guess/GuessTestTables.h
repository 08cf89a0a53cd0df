// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guess/TableGuess.h"
#include "table/TableLoader.h"

// The ready-made tables of examples/tables, by name.
class ReadyTables {
 public:
  ReadyTables() {
    // The order counts: a chain names its tables by their index in this list, and CaseAndChainTest
    // passes {3} for iso-8859-5_to_cp1251, so a new name belongs at the end.
    for (const char* name :
         {"koi8-r_to_cp1251", "koi8-u_to_cp1251", "cp866_to_cp1251", "iso-8859-5_to_cp1251",
          "mac-cyrillic_to_cp1251", "cp1251_to_koi8-r", "cp1251_to_koi8-u", "cp1251_to_cp866",
          "cp1251_to_iso-8859-5", "cp1251_to_mac-cyrillic"}) {
      auto table = std::make_unique<sorvel::SubstitutionTable>();
      std::string display;
      sorvel::LoadSubstitutionTableFile(std::string(SORVEL_EXAMPLES) + "/tables/" + name + ".txt",
                                        *table, display);
      // Taken before the move below empties the pointer; the table itself stays at its address.
      named_.push_back({name, table.get()});
      tables_.push_back(std::move(table));
    }
  }
  const std::vector<sorvel::NamedTable>& named() const { return named_; }
  // Throws for a name not in the list; the reference lasts as long as this object.
  const sorvel::SubstitutionTable& get(const std::string& name) const {
    for (const auto& t : named_) {
      if (t.name == name) return *t.table;
    }
    throw std::out_of_range(name);
  }

 private:
  // Owns the tables that named_ points to.
  std::vector<std::unique_ptr<sorvel::SubstitutionTable>> tables_;
  std::vector<sorvel::NamedTable> named_;
};
