// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "files/DiskSync.h"
#include "files/FileAttributes.h"
#include "files/Rewrite.h"
#include "files/SignalCleanup.h"
#include "io/Failure.h"

// The promise: at every instant one complete version of the file, old or new,
// is on the disk under a name the user can find. A reported success means the
// new bytes are in place (and synced where the rules say so); a reported
// failure means the old bytes are in place, or its text names the file that
// holds the complete new content.
//
// How a file the user names is written:
// 1. The user must be allowed to write it as a direct write would: the target
//    is opened for writing first, so a read-only file is refused whatever its
//    folder allows.
// 2. Its folder is opened once and every later name is looked up in it. A
//    symbolic link is followed by the kernel when it opens the target, never
//    resolved here, so the kernel's protections of shared folders apply; a
//    dangling link has its file created, as ">" would; a loop is an error.
// 3. A named pipe, socket or block device is refused unless the rules allow it,
//    so that it blocks no window nor has a disk written; a character device is
//    written directly.
// 4. The way is decided once (DecideWay). Where a new file beside the target
//    can keep its owner, group, mode, access ACL and user attributes, the new
//    content goes there and is renamed over the target, after a check that the
//    name still refers to the file that was opened.
// 5. Otherwise (links, hard links, another owner, a folder that takes no new
//    name or gives none up), the whole new content is made first, then given a
//    name and synced, with its folder, before the first old byte changes; it
//    is written into the existing file under an advisory lock (waited for only
//    where the rules allow), held against signals, the part beyond the old end
//    first, and the copy is removed once the file is synced. A failure after
//    the first old byte changed finishes from the copy, or names it.
// 6. Set-ID bits are set only after the owner and group are the old ones, and
//    the mode only once the content is complete: an ordinary user's write
//    clears them.
// 7. With `syncToDisk`, the new content is flushed before it takes the old one's
//    place, and the folder after the rename; a write into the existing file is
//    flushed always, since it overwrites the only copy. A file that cannot be
//    synced is written as ">" writes it.
// 8. Temporary files never outlive a failure or a signal that ends the program.

namespace sorvel {
namespace {

constexpr const char* kTempPrefix = ".sorvel-";

// What a window must not write: a named pipe or socket would make it wait for
// a reader, and a block device is a disk, not a file.
bool IsPipeSocketOrBlockDevice(mode_t mode) { return IsPipe(mode) || S_ISBLK(mode); }

[[noreturn]] void RefuseTarget() { throw IoError(kIoInvalidFilename); }

void SyncOrThrow(int fd) {
  if (SyncToDisk(fd) != 0) ThrowErrno(errno);
}

void SyncFolder(int folderFd) {
  // A folder the user may not read cannot be opened to flush it; its new entry
  // reaches the disk with the file system's next commit.
  const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const UniqueFd folder(fd);
  if (SyncToDisk(fd) != 0 && errno != EINVAL) ThrowErrno(errno);
}

// A sticky shared folder, or a target that is a mount point.
bool RenameRefused(const IoError& e) {
  const int err = e.systemError();
  return err == EACCES || err == EPERM || err == EBUSY;
}

bool NoNewNameHere(const IoError& e) { return e.code() == kIoAccessDenied; }

// The new file takes the old one's owner and group, where that is allowed, and
// could take its mode at the end.
bool KeepOwner(int fd, const struct stat& old) {
  const struct stat mine = StatOf(fd);
  if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM && errno != EINVAL) ThrowErrno(errno);
    return false;
  }
  if (::fchmod(fd, mine.st_mode & 07777) == 0) return true;
  if (errno != EPERM) ThrowErrno(errno);
  return false;
}

void Lock(int fd, bool mayWait) {
  const int lock = mayWait ? LOCK_EX : LOCK_EX | LOCK_NB;
  while (::flock(fd, lock) != 0) {
    // Another program is writing the file, and the caller may not wait.
    if (errno == EWOULDBLOCK) throw IoError(kIoAccessDenied);
    if (errno != EINTR) ThrowErrno(errno);
  }
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target, WriteRules rules)
    : target_(target),
      rules_(rules),
      folderPath_(FolderOf(target)),
      folder_(OpenFolderOf(target)),
      name_(BaseNameOf(target)) {
  TargetFacts facts = OpenTarget();
  if (!facts.exists || facts.regular) PrepareNewFile(facts);
  way_ = DecideWay(facts);
  if (way_ == WriteWay::kInPlace && !beside_) elsewhere_.emplace();
  if (NewContentWrittenOutAtCommit()) writeBehind_.emplace(ContentFd());
}

bool FileReplacement::NewContentWrittenOutAtCommit() const {
  if (!beside_ && !elsewhere_) return false;
  if (rules_.syncToDisk || way_ == WriteWay::kInPlace) return true;
  return targetFd_.valid() && S_ISREG(opened_.st_mode) && RenameOverFlushesFirst(folder_.get());
}

TargetFacts FileReplacement::OpenTarget() {
  TargetFacts facts;
  struct stat entry {};
  if (::fstatat(folder_.get(), name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) ThrowErrno(errno);
    return facts;
  }
  if (S_ISDIR(entry.st_mode)) ThrowErrno(EISDIR);
  facts.link = S_ISLNK(entry.st_mode);
  struct stat st {};
  if (!rules_.mayWriteToPipeSocketOrBlockDevice &&
      ::fstatat(folder_.get(), name_.c_str(), &st, 0) == 0 &&
      IsPipeSocketOrBlockDevice(st.st_mode)) {
    RefuseTarget();
  }
  constexpr int kFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  int fd = ::openat(folder_.get(), name_.c_str(), kFlags | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT && facts.link) {
    createTarget_ = true;
    return facts;
  }
  if (fd < 0 && errno == ENXIO && rules_.mayWriteToPipeSocketOrBlockDevice) {
    // A pipe without a reader: wait for one, as a shell's ">" does.
    fd = ::openat(folder_.get(), name_.c_str(), kFlags);
  }
  if (fd < 0) ThrowErrno(errno);
  targetFd_ = UniqueFd(fd);
  opened_ = StatOf(fd);
  if (!rules_.mayWriteToPipeSocketOrBlockDevice && IsPipeSocketOrBlockDevice(opened_.st_mode))
    RefuseTarget();
  ClearNonBlocking(fd);
  facts.exists = true;
  facts.regular = S_ISREG(opened_.st_mode);
  facts.hardLinked = opened_.st_nlink > 1;
  return facts;
}

void FileReplacement::PrepareNewFile(TargetFacts& facts) {
  if (facts.exists && IsAppendOnlyFolder(folder_.get())) return;
  try {
    beside_.emplace(folder_.get(), kTempPrefix, facts.exists ? 0600 : 0666);
  } catch (const IoError& e) {
    if (!facts.exists || !NoNewNameHere(e)) throw;
    return;
  }
  facts.newFileBeside = true;
  if (!facts.exists || facts.link || facts.hardLinked) return;
  facts.ownerKept = KeepOwner(beside_->fd(), opened_);
  if (!facts.ownerKept) {
    // It may already belong to the old owner: the copy to write from is made
    // anew, the writer's own.
    beside_.reset();
    beside_.emplace(folder_.get(), kTempPrefix, 0600);
  }
  facts.attributesKept = facts.ownerKept && CopyAccessAttributes(targetFd_.get(), beside_->fd());
}

void FileReplacement::ForgetOldContent() const {
  // Another name keeps a hard-linked file, and its readers its cache.
  if (way_ != WriteWay::kRename || !targetFd_.valid() || !S_ISREG(opened_.st_mode) ||
      opened_.st_nlink > 1) {
    return;
  }
  ::posix_fadvise(targetFd_.get(), 0, 0, POSIX_FADV_DONTNEED);
}

int FileReplacement::ContentFd() const {
  if (beside_) return beside_->fd();
  if (elsewhere_) return elsewhere_->fd();
  return targetFd_.get();
}

void FileReplacement::Write(std::span<const std::uint8_t> bytes) {
  WriteAll(ContentFd(), bytes);
  if (writeBehind_) writeBehind_->Wrote(bytes.size());
}

void FileReplacement::Commit() {
  switch (way_) {
    case WriteWay::kDirect:
      targetFd_.Close();
      return;
    case WriteWay::kInPlace:
      return CommitInPlace();
    case WriteWay::kRename:
      return CommitRename();
  }
}

bool FileReplacement::StillNamesTheOpenedFile() const {
  if (!targetFd_.valid()) return true;
  struct stat now {};
  return ::fstatat(folder_.get(), name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == opened_.st_dev && now.st_ino == opened_.st_ino;
}

void FileReplacement::CommitRename() {
  // After the last write: an unprivileged write clears the set-ID bits.
  if (targetFd_.valid() && ::fchmod(beside_->fd(), opened_.st_mode & 07777) != 0) {
    ThrowErrno(errno);
  }
  if (rules_.syncToDisk) SyncOrThrow(beside_->fd());
  if (!StillNamesTheOpenedFile()) return CommitInPlace();
  try {
    beside_->RenameOver(name_);
  } catch (const IoError& e) {
    if (!targetFd_.valid() || !RenameRefused(e)) throw;
    return CommitInPlace();
  }
  targetFd_.Close();
  if (rules_.syncToDisk) SyncFolder(folder_.get());
}

void FileReplacement::CommitInPlace() {
  if (createTarget_) {
    // Through the dangling link, as ">" creates its file.
    const int fd =
        ::openat(folder_.get(), name_.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) ThrowErrno(errno);
    targetFd_ = UniqueFd(fd);
  }
  const int to = targetFd_.get();
  Lock(to, rules_.mayWaitForLock);
  // The copy that stands for the file while it is rewritten: named and on
  // the disk, with its folder, before the first old byte changes.
  const int from = beside_ ? beside_->fd() : elsewhere_->fd();
  const std::string copy =
      beside_ ? folderPath_ + "/" + beside_->KeepName() : elsewhere_->KeepName();
  SyncOrThrow(from);
  if (beside_) SyncFolder(folder_.get());
  {
    const CleanupSignalsHeld held;
    bool oldChanged = false;
    try {
      Rewrite(from, to, oldChanged);
      SyncWritten(to);
    } catch (const IoError& failure) {
      if (!oldChanged) throw;
      // Once more from the copy; where that fails too, the copy stays.
      try {
        Rewrite(from, to, oldChanged);
        SyncWritten(to);
      } catch (const IoError&) {
        beside_ ? beside_->Keep() : elsewhere_->Keep();
        throw failure.WithCopyKeptIn(copy);
      }
    }
  }
  targetFd_.Close();
  try {
    beside_ ? beside_->Remove() : elsewhere_->Remove();
  } catch (const IoError&) {
    leftover_ = copy;
  }
}

}  // namespace sorvel
