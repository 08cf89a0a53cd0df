#include "files/FileReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/DiskSync.h"
#include "files/RoomReservation.h"
#include "files/SignalCleanup.h"
#include "io/Failure.h"
#include "io/PageBuffer.h"

// How a file the user names is written:
// 1. The user must be allowed to write it as a direct write would: the target
//    is opened for writing first, so a read-only file is refused whatever its
//    folder allows.
// 2. A symbolic link is followed by the kernel when it opens the target, never
//    resolved here, so the kernel's protections of shared folders apply; a
//    dangling link has its file created, as ">" would; a loop is an error.
// 3. A named pipe, socket or block device is refused unless the rules allow it,
//    so that it blocks no window nor has a disk written; a character device is
//    written directly.
// 4. Where safe, the new content goes to a new file beside the target (unnamed
//    where possible, else a short name) with the target's owner, group and mode,
//    renamed over it: the old file stays intact until the rename.
// 5. Where a rename would change what the file is (an owner or group that cannot
//    be kept, several hard links, a link, a folder that takes no new file or
//    refuses the rename), the whole new content is produced first, then written
//    into the existing file under an advisory lock (waited for only where the
//    rules allow), held against signals, the part beyond the old end first.
// 6. Set-ID bits are set only after the owner and group are the old ones, and
//    the mode only once the content is complete: an ordinary user's write
//    clears them.
// 7. With `syncToDisk`, the new content is flushed before it takes the old one's
//    place, and the folder after the rename; a write into the existing file is
//    flushed always, since it overwrites the only copy.
// 8. Temporary files never outlive a failure or SIGINT, SIGTERM, SIGHUP,
//    SIGQUIT, SIGXFSZ.

namespace sorvel {
namespace {

constexpr const char* kTempPrefix = ".sorvel-";
constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

// What a window must not write: a named pipe or socket would make it wait for
// a reader, and a block device is a disk, not a file.
bool IsPipeSocketOrBlockDevice(mode_t mode) { return IsPipe(mode) || S_ISBLK(mode); }

[[noreturn]] void RefuseTarget() { throw IoError(kIoInvalidFilename); }

struct stat StatOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowErrno(errno);
  return st;
}

void SyncOrThrow(int fd) {
  if (SyncToDisk(fd) != 0) ThrowErrno(errno);
}

// A sticky shared folder, or a target that is a mount point.
bool RenameRefused(const IoError& e) {
  const int err = e.systemError();
  return err == EACCES || err == EPERM || err == EBUSY;
}

// Copies bytes [begin, end) of `from` to the same place in `to`.
void CopyRange(int from, int to, off_t begin, off_t end) {
  PageBuffer buffer(kCopyBlock);
  for (off_t at = begin; at < end;) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(end - at, kCopyBlock));
    const ssize_t got = ::pread(from, buffer.span().data(), want, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowErrno(errno);
    if (got == 0) ThrowErrno(EIO);
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::pwrite(to, buffer.span().data() + done, got - done, at + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowErrno(errno);
      done += n;
    }
    at += got;
  }
}

// Gives `to` the content of `from` (`size` bytes) over its `oldSize` bytes.
// What lies beyond the old end is written first: it is the part that needs
// new room on the disk, and until the old range is overwritten a failure can
// still give the old file back whole. Rewriting blocks the file already has
// needs no new room (on file systems that do not copy on write).
void CopyOver(int from, int to, off_t size, off_t oldSize) {
  if (size > oldSize) {
    try {
      CopyRange(from, to, oldSize, size);
    } catch (const IoError&) {
      (void)!::ftruncate(to, oldSize);
      throw;
    }
  }
  CopyRange(from, to, 0, std::min(size, oldSize));
  if (::ftruncate(to, size) != 0) ThrowErrno(errno);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target, WriteRules rules)
    : target_(target), rules_(rules) {
  struct stat entry {};
  if (::lstat(target_.c_str(), &entry) != 0) {
    if (errno != ENOENT) ThrowErrno(errno);
    PrepareRename(nullptr);
    return;
  }
  if (S_ISDIR(entry.st_mode)) ThrowErrno(EISDIR);
  const bool isLink = S_ISLNK(entry.st_mode);
  OpenTarget(isLink);
  if (createAtCommit_) {
    PrepareInPlace();
    return;
  }
  const struct stat file = StatOf(target_fd_.get());
  if (!S_ISREG(file.st_mode)) {
    way_ = Way::kDirect;
    return;
  }
  if (isLink || file.st_nlink > 1 || !PrepareRename(&file)) PrepareInPlace();
}

void FileReplacement::OpenTarget(bool isLink) {
  struct stat st {};
  if (!rules_.mayWriteToPipeSocketOrBlockDevice && ::stat(target_.c_str(), &st) == 0 &&
      IsPipeSocketOrBlockDevice(st.st_mode)) {
    RefuseTarget();
  }
  int fd = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && isLink) {
    createAtCommit_ = true;
    return;
  }
  if (fd < 0 && errno == ENXIO && rules_.mayWriteToPipeSocketOrBlockDevice) {
    // A pipe without a reader: wait for one, as a shell's ">" does.
    fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  if (fd < 0) ThrowErrno(errno);
  target_fd_ = UniqueFd(fd);
  if (!rules_.mayWriteToPipeSocketOrBlockDevice && IsPipeSocketOrBlockDevice(StatOf(fd).st_mode)) {
    RefuseTarget();
  }
  ClearNonBlocking(fd);
}

bool FileReplacement::PrepareRename(const struct stat* old) {
  folder_ = OpenFolderOf(target_);
  try {
    next_.emplace(folder_.get(), kTempPrefix, old ? 0600 : 0666);
  } catch (const IoError& e) {
    if (old && e.code() == kIoAccessDenied) return false;
    throw;
  }
  if (!old) return true;
  const struct stat mine = StatOf(next_->fd());
  if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) &&
      ::fchown(next_->fd(), old->st_uid, old->st_gid) != 0) {
    if (errno != EPERM && errno != EINVAL) ThrowErrno(errno);
    next_.reset();
    return false;
  }
  oldMode_ = old->st_mode & 07777;
  return true;
}

bool FileReplacement::KeepMode() {
  // After the last write: an unprivileged write clears the set-ID bits.
  if (::fchmod(next_->fd(), *oldMode_) == 0) return true;
  if (errno != EPERM) ThrowErrno(errno);
  return false;
}

void FileReplacement::PrepareInPlace() {
  way_ = Way::kInPlace;
  // Beside the target where its folder allows: the copy takes room on the disk
  // that will hold the file, not in a temporary folder that may be small.
  try {
    if (!folder_.valid()) folder_ = OpenFolderOf(target_);
    next_.emplace(folder_.get(), kTempPrefix, 0600);
    return;
  } catch (const IoError& e) {
    if (e.code() != kIoAccessDenied) throw;
  }
  staged_.emplace();
}

int FileReplacement::WriteFd() const {
  if (next_) return next_->fd();
  if (staged_) return staged_->fd();
  return target_fd_.get();
}

void FileReplacement::Write(std::span<const std::uint8_t> bytes) { WriteAll(WriteFd(), bytes); }

void FileReplacement::Commit() {
  switch (way_) {
    case Way::kDirect:
      target_fd_.Close();
      return;
    case Way::kInPlace:
      CopyIntoTarget(next_ ? next_->fd() : staged_->fd());
      next_ ? next_->Remove() : staged_->Remove();
      return;
    case Way::kRename:
      break;
  }
  if (oldMode_ && !KeepMode()) {
    CopyIntoTarget(next_->fd());
    next_->Remove();
    return;
  }
  if (rules_.syncToDisk) SyncOrThrow(next_->fd());
  try {
    next_->RenameOver(BaseNameOf(target_));
  } catch (const IoError& e) {
    if (!target_fd_.valid() || !RenameRefused(e)) throw;
    const UniqueFd content = next_->OpenForReading();
    CopyIntoTarget(content.get());
    next_->Remove();
    return;
  }
  target_fd_.Close();
  if (rules_.syncToDisk) SyncFolder();
}

void FileReplacement::CopyIntoTarget(int from) {
  if (createAtCommit_) target_fd_ = OpenFile(target_, O_WRONLY | O_CREAT | O_NOCTTY);
  const int to = target_fd_.get();
  const int lock = rules_.mayWaitForLock ? LOCK_EX : LOCK_EX | LOCK_NB;
  while (::flock(to, lock) != 0) {
    // Another program is writing the file, and the caller may not wait.
    if (errno == EWOULDBLOCK) throw IoError(kIoAccessDenied);
    if (errno != EINTR) ThrowErrno(errno);
  }
  const CleanupSignalsHeld held;
  const off_t size = ::lseek(from, 0, SEEK_END);
  if (size < 0) ThrowErrno(errno);
  // Room first where the file system can reserve it: a full disk is found
  // before the old content is touched; where it cannot, the copy's order sees
  // to that.
  if (size > 0 && ReserveRoom(to, size) != 0 && (errno == ENOSPC || errno == EDQUOT)) {
    ThrowErrno(errno);
  }
  CopyOver(from, to, size, StatOf(to).st_size);
  // The old content is gone as the copy goes: it is flushed whatever the rules.
  SyncOrThrow(to);
  target_fd_.Close();
}

void FileReplacement::SyncFolder() {
  // A folder the user may not read cannot be opened to flush it; its new entry
  // reaches the disk with the file system's next commit.
  const int fd = ::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const UniqueFd folder(fd);
  if (SyncToDisk(fd) != 0 && errno != EINVAL) ThrowErrno(errno);
}

}  // namespace sorvel
