// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstalledFolders.h"

#include <optional>
#include <system_error>

namespace sorvel::recode {
namespace {

// The error_code form keeps a missing /proc from throwing; callers then fall back on the
// configured folder.
std::optional<std::filesystem::path> ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return executable.parent_path();
}

}  // namespace

std::filesystem::path InstalledTablesFolder() {
  const auto bin = ExecutableFolder();
  if (!bin) return SORVEL_CONFIGURED_TABLES;
  // Resolves ".." in the text of the path alone, without following symbolic links.
  return (*bin / SORVEL_TABLES_FROM_BIN).lexically_normal();
}

std::filesystem::path MessageCatalogueFolder() {
  if (const auto bin = ExecutableFolder()) {
    const std::filesystem::path beside = (*bin / SORVEL_LOCALE_FROM_BIN).lexically_normal();
    std::error_code error;
    // A folder that cannot be examined counts as absent, and the configured one is used.
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return SORVEL_CONFIGURED_LOCALE;
}

}  // namespace sorvel::recode
