// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <optional>
#include <span>
#include <string>

#include "files/TempFile.h"
#include "files/WorkFile.h"
#include "files/WriteBehind.h"
#include "files/WritePlan.h"
#include "io/ByteSink.h"
#include "io/Descriptor.h"

namespace sorvel {

struct WriteRules {
  // The new content reaches the disk before it takes the old content's place
  // (and the folder after a rename): for writes that destroy the only copy.
  bool syncToDisk = true;
  // A target that is a named pipe, a socket or a block device is written
  // into, as a shell's ">" would (a pipe without a reader is waited for);
  // otherwise it is refused, so that a window never waits for a reader nor
  // writes a disk. A character device is written into either way.
  bool mayWriteToPipeSocketOrBlockDevice = false;
  // Another program's lock on a file written in place is waited for, as other
  // command-line tools wait; otherwise the file is refused at once.
  bool mayWaitForLock = false;
};

// Writes the file a user names, as a direct write would be allowed to, so that
// one complete version of it, old or new, is on the disk at every instant:
// see the promise in FileReplacement.cpp.
class FileReplacement : public ByteSink {
 public:
  explicit FileReplacement(const std::string& target, WriteRules rules = {});
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::span<const std::uint8_t> bytes) override;
  bool ToCharacterDevice() const override { return IsCharacterDevice(ContentFd()); }
  void Commit();
  // Drops the page cache of the file being replaced, which the rename frees
  // anyway: written beside it, a large new file otherwise makes the kernel
  // reclaim those pages while it writes. For a caller that does not read it.
  void ForgetOldContent() const;

  WriteWay way() const { return way_; }
  // After Commit(): a copy of the new content that could not be removed
  // (the file itself is written), or "".
  const std::string& leftover() const { return leftover_; }

 private:
  TargetFacts OpenTarget();
  void PrepareNewFile(TargetFacts& facts);
  int ContentFd() const;
  // The disk writes of the new content start before Commit() returns: it is
  // synced, or the kernel flushes it when it is renamed over the old file.
  bool NewContentWrittenOutAtCommit() const;
  void CommitRename();
  void CommitInPlace();
  bool StillNamesTheOpenedFile() const;

  std::string target_;
  WriteRules rules_;
  std::string folderPath_;
  UniqueFd folder_;  // opened once: every name below is looked up in it
  std::string name_;
  UniqueFd targetFd_;  // the existing file, opened as a direct write opens it
  struct stat opened_ {};
  bool createTarget_ = false;  // a dangling link: the file it names is made at the end
  WriteWay way_ = WriteWay::kRename;
  // The new content: beside the target (renamed over it, or written into it
  // from there), or in the temporary folder where the folder takes no new name.
  std::optional<TempFile> beside_;
  std::optional<WorkFile> elsewhere_;
  std::optional<WriteBehind> writeBehind_;  // for the new content, not the target itself
  std::string leftover_;
};

}  // namespace sorvel
