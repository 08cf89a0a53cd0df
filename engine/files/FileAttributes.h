// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sorvel {

// Gives `to` the access ACL and the user.* extended attributes of `from`.
// False when `to` cannot take one of them (a file system without them, or no
// permission): a new file would then widen or narrow the access.
bool CopyAccessAttributes(int from, int to);

// A folder marked append-only (chattr +a) takes new names but never gives
// one up: no temporary name may be made there.
bool IsAppendOnlyFolder(int folderFd);

}  // namespace sorvel
