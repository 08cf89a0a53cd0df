// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sorvel {

// How the new content of a file takes the old content's place.
enum class WriteWay {
  // A new file beside the target, with its owner, group, mode and attributes,
  // renamed over it: the old file stays whole until the rename.
  kRename,
  // The whole new content is made first, then written into the existing file;
  // a named copy of it stays on the disk until the file is rewritten and synced.
  kInPlace,
  // Not a regular file (a device): written as ">" writes it.
  kDirect,
};

// What decides the way, found out before a byte is written.
struct TargetFacts {
  bool exists = false;          // a file is there, through any link
  bool regular = false;         // ... and it is a regular file
  bool link = false;            // the name is a symbolic link (maybe dangling)
  bool hardLinked = false;      // the file has other names
  bool newFileBeside = false;   // its folder takes a new file, and gives the name up again
  bool ownerKept = false;       // a new file there can take the old owner, group and mode
  bool attributesKept = false;  // ... and the access ACL and user attributes
};

// The one place the way is chosen. A rename that the kernel refuses at the
// end (a sticky shared folder), or a name that no longer refers to the file
// that was opened, turns into the in-place write of the same content.
WriteWay DecideWay(const TargetFacts& facts);

}  // namespace sorvel
