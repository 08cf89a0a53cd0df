// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// Tests of refused files need the permission bits to count. Root passes them by
// its file capabilities; this drops those for the rest of the process.
void DropFilePermissionOverride();

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// Runs `action` in a child process as an ordinary user (no supplementary
// groups, no capabilities) and returns the text it returns. A child that
// cannot change user, or dies, gives a text that says so.
std::string AsUser(uid_t uid, gid_t gid, const std::function<std::string()>& action);

// Gives a file or folder (not what a link names) to `uid`:`gid`; throws on failure.
void GiveTo(const std::string& path, uid_t uid, gid_t gid);
