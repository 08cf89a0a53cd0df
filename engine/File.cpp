/*
 * Writes a file through a temporary in the target's folder where that is possible, and wraps
 * system calls so that their failures become exceptions. FileReplacement's constructor chooses
 * between the temporary and the target itself; Write sends bytes to whichever descriptor that left
 * in fd_, and Commit closes it and renames a temporary into place. A non-empty temporary_ marks a
 * name not yet renamed, which the destructor unlinks.
 */
#include "File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "Failure.h"

namespace sorvel {
namespace {

// The root keeps its slash: "/a" gives "/", "/a/b" gives "/a", and a bare "a" gives ".".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name stands for: a symbolic link is written through, not replaced.
std::string ResolvedTarget(const std::string& target) {
  struct stat st {};
  if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char resolved[PATH_MAX];
  return realpath(target.c_str(), resolved) ? std::string(resolved) : target;
}

mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool FolderRefusesNewFiles(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// mkstemp on a template of the form "...XXXXXX"; returns the fd and fills path.
int CreateUniqueFile(std::string& pathTemplate) {
  std::vector<char> name(pathTemplate.begin(), pathTemplate.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) pathTemplate.assign(name.data());
  return fd;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// The descriptor is given up before close, so that a throw here cannot make the destructor close
// the same number again. EINTR is no error: Linux has freed the descriptor by then.
void UniqueFd::Close() {
  const int fd = Release();
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

UniqueFd OpenFile(const std::string& path, int flags, mode_t mode) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) ThrowErrno(errno);
  return UniqueFd(fd);
}

std::size_t ReadSome(int fd, std::span<std::uint8_t> dst) {
  for (;;) {
    const ssize_t n = ::read(fd, dst.data(), dst.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) ThrowErrno(errno);
  }
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    // A write may take fewer bytes than offered: 4 of 10 leaves 6 for the next turn.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) ThrowErrno(errno);
}

FileReplacement::FileReplacement(const std::string& target, bool mayWriteDirectly)
    : target_(ResolvedTarget(target)) {
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) ThrowErrno(EISDIR);
  // Renaming over a device or pipe would put a regular file in its place, so those skip the
  // temporary.
  if (!exists || S_ISREG(st.st_mode)) {
    std::string name = DirectoryOf(target_) + "/." + BaseNameOf(target_) + ".XXXXXX";
    const int fd = CreateUniqueFile(name);
    if (fd >= 0) {
      fd_ = UniqueFd(fd);
      temporary_ = name;
      // mkostemp creates the file with mode 0600, whatever the target had.
      if (::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) ThrowErrno(errno);
      return;
    }
    if (!FolderRefusesNewFiles(errno) || !mayWriteDirectly) ThrowErrno(errno);
  }
  // O_TRUNC empties an existing regular file here, before the first Write.
  fd_ = OpenFile(target_, O_WRONLY | O_CREAT | O_TRUNC);
}

FileReplacement::~FileReplacement() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::Write(std::span<const std::uint8_t> bytes) { WriteAll(fd_.get(), bytes); }

void FileReplacement::Commit() {
  // Closing first lets a late write error surface while the old file still stands.
  fd_.Close();
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) ThrowErrno(errno);
  temporary_.clear();
}

WorkFile::WorkFile() {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvel-work-XXXXXX";
  const int fd = CreateUniqueFile(name);
  if (fd < 0) ThrowErrno(errno);
  fd_ = UniqueFd(fd);
  path_ = name;
}

WorkFile::~WorkFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

void WorkFile::Rewind() {
  if (::lseek(fd_.get(), 0, SEEK_SET) != 0) ThrowErrno(errno);
}

void WorkFile::Remove() {
  fd_.Close();
  const std::string path = std::move(path_);
  path_.clear();
  RemoveFile(path);
}

}  // namespace sorvel
