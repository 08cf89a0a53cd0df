// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sorvel {

// Where `fd` is a pipe, asks for a buffer of `bytes` (the system's usual
// ceiling is 1 MiB), so that each read or write moves more per call and the
// processes on either side switch less often. A refusal, or any other kind
// of file, leaves it as it was.
void EnlargePipe(int fd, int bytes = 1 << 20);

}  // namespace sorvel
