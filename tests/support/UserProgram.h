// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// A program of this build as an ordinary user may run it. The build tree may be
// out of that user's reach (a clone in root's home), so this is a copy in
// `folder`, with the project's data where the original finds its own (the
// installed tables); the programs link only system libraries, so a copy runs
// anywhere the user may execute.
struct UserProgram {
  std::string path;  // empty where the user cannot run the copy
  std::string why;   // then why not, for the skip
};
UserProgram CopyForUser(const std::string& program, const std::filesystem::path& folder, uid_t uid,
                        gid_t gid);
