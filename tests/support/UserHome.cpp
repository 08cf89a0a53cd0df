// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "Privileges.h"

namespace fs = std::filesystem;

// Prepares a home folder for tests that act as several users, makes files, folders and links in it
// with chosen owners, and reads their state back. Setup makes home the current folder, so relative
// paths given to the helpers land there. Files of users other than root are made and read through
// AsUser; teardown looks for leftovers before it restores TMPDIR and opens the folders.
void UserHome::SetUp() {
  ::umask(022);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  MakeFolder("home", 0777);
  MakeFolder("home/tmp", 01777);
  fs::current_path("home");
  if (const char* tmp = std::getenv("TMPDIR")) previousTmp_ = tmp;
  setenv("TMPDIR", (dir_ / "home/tmp").c_str(), 1);
}

void UserHome::TearDown() {
  EXPECT_EQ(LeftBehind(dir_.path() / "home"), std::vector<std::string>{});
  if (previousTmp_.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", previousTmp_.c_str(), 1);
  }
  // Sticky and closed folders of root's would keep the user's files in.
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
    // The mode changes before the iterator steps on, so a closed folder is open by the time it is
    // entered. symlink_status keeps chmod off links, which it would follow.
    if (fs::is_directory(entry.symlink_status())) ::chmod(entry.path().c_str(), 0777);
  }
}

void MakeFile(const std::string& path, const std::string& bytes, uid_t uid, gid_t gid,
              mode_t mode) {
  const auto make = [&] {
    WriteFileBytes(path, bytes);
    return ::chmod(path.c_str(), mode) == 0 ? "" : "chmod failed";
  };
  ASSERT_EQ(uid == 0 ? make() : AsUser(uid, kNogroup, make), "") << path;
  // The file already has group 0 if root made it, otherwise kNogroup, so only another group needs
  // setting.
  if (gid != (uid == 0 ? 0 : kNogroup)) GiveTo(path, uid, gid);
}

void MakeHardLinkAsUser(const std::string& from, const std::string& to) {
  ASSERT_EQ(AsUser(kNobody, kNogroup,
                   [&] { return ::link(from.c_str(), to.c_str()) == 0 ? "" : "link failed"; }),
            "");
}

void MakeFolder(const std::string& path, mode_t mode) {
  fs::create_directory(path);
  // Under umask 022 a new folder asked for as 0777 would be 0755; chmod ignores the umask.
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void MakeLink(const std::string& path, const std::string& to, uid_t uid) {
  fs::create_symlink(to, path);
  GiveTo(path, uid, uid == 0 ? 0 : kNogroup);
}

std::vector<std::string> LeftBehind(const fs::path& home) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    const std::string name = entry.path().filename().string();
    // A nested tmp/a/b is reported through tmp/a, unless its own name has the prefix.
    if (name.starts_with(".sorvel-") || entry.path().parent_path() == home / "tmp") {
      names.push_back(entry.path().string());
    }
  }
  return names;
}

void PrintTo(const FileState& s, std::ostream* os) {
  *os << testing::PrintToString(s.bytes.size() > 40 ? s.bytes.substr(0, 40) + "..." : s.bytes)
      << " " << s.uid << ":" << s.gid << " " << std::oct << s.mode << std::dec << " links "
      << s.links;
}

FileState StateOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {"(no file)"};
  // The mask drops the file type: 0100644 becomes 0644.
  FileState state{"", st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink};
  // Read as the owner: root without its capabilities may not.
  state.bytes = st.st_uid == 0 ? ReadFileBytes(path)
                               : AsUser(st.st_uid, kNogroup, [&] { return ReadFileBytes(path); });
  return state;
}
