// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace sorvel::recode {

inline constexpr const char* kTextDomain = "sorvel-recode";

// share/sorvel/tables beside the executable's bin folder; in the build tree
// that name leads to the source tree's examples/tables. Where the executable
// cannot be found (no /proc), the folder the build was configured with.
std::filesystem::path InstalledTablesFolder();

// share/locale beside the executable's bin folder where there is one (in the
// build tree it holds the catalogues built there), else the configured one.
std::filesystem::path MessageCatalogueFolder();

}  // namespace sorvel::recode
