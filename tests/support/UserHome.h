// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"

// A home folder that an ordinary user may write, with a temporary folder of its
// own (TMPDIR), as the current folder. Afterwards nothing may be left in the
// temporary folder, nor a temporary file beside any target.
class UserHome : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TempDir dir_;
  std::string previousTmp_;
};

// Files as their owner makes them: root without its file capabilities may not
// set the mode of a file it gave away.
void MakeFile(const std::string& path, const std::string& bytes, uid_t uid, gid_t gid, mode_t mode);
void MakeHardLinkAsUser(const std::string& from, const std::string& to);
void MakeFolder(const std::string& path, mode_t mode);
void MakeLink(const std::string& path, const std::string& to, uid_t uid);

// Temporary files beside the targets, and anything in the temporary folder.
std::vector<std::string> LeftBehind(const std::filesystem::path& home);

// A file as stat() and its owner see it, through any link.
struct FileState {
  std::string bytes;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;  // with the set-ID and sticky bits
  nlink_t links = 0;
  bool operator==(const FileState&) const = default;
};
void PrintTo(const FileState& s, std::ostream* os);
FileState StateOf(const std::string& path);
