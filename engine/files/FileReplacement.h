#pragma once

#include <sys/stat.h>

#include <optional>
#include <span>
#include <string>

#include "files/TempFile.h"
#include "files/WorkFile.h"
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

// Writes the file a user names, as a direct write would be allowed to, with
// the old content kept intact until the new one is complete: see the rules in
// FileReplacement.cpp. Every failure, and the destructor without Commit(),
// leaves the old file as it was and no temporary file behind.
class FileReplacement : public ByteSink {
 public:
  explicit FileReplacement(const std::string& target, WriteRules rules = {});
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::span<const std::uint8_t> bytes) override;
  void Commit();

 private:
  enum class Way { kRename, kInPlace, kDirect };

  void OpenTarget(bool isLink);
  bool PrepareRename(const struct stat* old);
  bool KeepMode();
  void PrepareInPlace();
  void CopyIntoTarget(int from);
  void SyncFolder();
  int WriteFd() const;

  std::string target_;
  WriteRules rules_;
  Way way_ = Way::kRename;
  UniqueFd target_fd_;           // the existing file, opened as a direct write opens it
  bool createAtCommit_ = false;  // a dangling link: the file it names is created at the end
  UniqueFd folder_;
  std::optional<mode_t> oldMode_;  // of the file a rename replaces
  // The new content: beside the target (renamed over it, or copied into it), or
  // in the temporary folder where the target's folder takes no new file.
  std::optional<TempFile> next_;
  std::optional<WorkFile> staged_;
};

}  // namespace sorvel
