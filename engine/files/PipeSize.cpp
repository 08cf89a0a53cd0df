// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PipeSize.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace sorvel {

void EnlargePipe(int fd, int bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  if (::fcntl(fd, F_GETPIPE_SZ) >= bytes) return;
  ::fcntl(fd, F_SETPIPE_SZ, bytes);  // only an optimisation: a refusal changes nothing
}

}  // namespace sorvel
