// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileAttributes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "io/Descriptor.h"

namespace sorvel {
namespace {

bool GoesWithTheContent(std::string_view name) {
  return name == "system.posix_acl_access" || name.starts_with("user.");
}

// Reads a list or a value whose size may change between two calls.
template <class Get>
bool ReadGrowing(Get get, std::vector<char>& out) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    const ssize_t got = get(out.data(), out.size());
    if (got >= 0) {
      out.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

}  // namespace

bool CopyAccessAttributes(int from, int to) {
  std::vector<char> names;
  if (!ReadGrowing([&](char* p, std::size_t n) { return ::flistxattr(from, p, n); }, names)) {
    // A file system without extended attributes has none to keep.
    return errno == ENOTSUP;
  }
  for (std::size_t at = 0; at < names.size();) {
    const std::string_view name(names.data() + at);
    at += name.size() + 1;
    if (!GoesWithTheContent(name)) continue;
    const std::string key(name);
    std::vector<char> value;
    const auto get = [&](char* p, std::size_t n) { return ::fgetxattr(from, key.c_str(), p, n); };
    if (!ReadGrowing(get, value)) return false;
    if (::fsetxattr(to, key.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

bool IsAppendOnlyFolder(int folderFd) {
  // The flags are read through a descriptor opened for reading; a folder the
  // user may only pass through cannot say, and is taken as an ordinary one.
  const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const UniqueFd folder(fd);
  int flags = 0;
  return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
}

}  // namespace sorvel
