// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sorvel {

// Gives the regular file `to` the whole content of `from`, over its old
// content. Room is reserved first where the file system can; what lies beyond
// the old end is written before the old range, so a full disk is met while
// the old content is still whole. `oldChanged` turns true just before the
// first old byte is overwritten. Throws IoError; until `oldChanged`, the file
// is left as it was.
void Rewrite(int from, int to, bool& oldChanged);

// fsync(2) of a file written in place; a file that cannot be synced (EINVAL:
// a /proc file, a pipe) is written as ">" writes it. Throws IoError.
void SyncWritten(int fd);

}  // namespace sorvel
