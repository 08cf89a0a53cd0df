// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Privileges.h"

namespace fs = std::filesystem;

namespace {

// Readable by anyone whatever the umask of the clone or of the test.
void OpenToAll(const fs::path& path) {
  const fs::perms mode = fs::is_directory(path) ? fs::perms(0755) : fs::perms(0644);
  fs::permissions(path, mode, fs::perm_options::replace);
}

}  // namespace

UserProgram CopyForUser(const std::string& program, const fs::path& folder, uid_t uid, gid_t gid) {
  const fs::path original(program);
  const fs::path bin = folder / "bin";
  const fs::path copy = bin / original.filename();
  fs::create_directories(bin);
  OpenToAll(folder);
  OpenToAll(bin);
  fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms(0755), fs::perm_options::replace);

  const fs::path data = (original.parent_path() / SORVEL_DATA_FROM_BIN).lexically_normal();
  const fs::path dataPlace =
      (bin / SORVEL_DATA_FROM_BIN).lexically_normal().lexically_relative(folder);
  if (fs::is_directory(data) && !dataPlace.empty() && *dataPlace.begin() != "..") {
    fs::create_directories(folder / dataPlace);
    // The build tree's tables are a link into the source tree: copied as files.
    fs::copy(data, folder / dataPlace,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::path made = folder;
    for (const fs::path& part : dataPlace) OpenToAll(made /= part);
    for (const auto& entry : fs::recursive_directory_iterator(made)) OpenToAll(entry.path());
  }

  // Still refused on a noexec mount, or below a folder the user may not enter.
  const std::string refusal = AsUser(uid, gid, [&] {
    return ::access(copy.c_str(), X_OK) == 0 ? std::string() : std::strerror(errno);
  });
  if (!refusal.empty()) {
    return {"", "user " + std::to_string(uid) + " cannot run " + copy.string() + ": " + refusal};
  }
  return {copy.string(), ""};
}
