// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace sorvel {
namespace {

std::array<bool, 3> closedAtStart{};

}  // namespace

void GuardStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closedAtStart[static_cast<std::size_t>(fd)] = true;
    // The lowest free number: this one, as those below it are open.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null == fd) continue;
    // Without /dev/null no file could be opened safely.
    if (null < 0 || ::dup2(null, fd) != fd) ::_exit(127);
    ::close(null);
  }
}

bool WasClosedAtStart(int fd) {
  return fd >= 0 && fd <= 2 && closedAtStart[static_cast<std::size_t>(fd)];
}

}  // namespace sorvel
