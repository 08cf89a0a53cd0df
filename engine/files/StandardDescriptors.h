// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sorvel {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no
// file the program opens later takes one of their numbers (and is read as the
// input, or receives the program's messages). The first thing main() does.
void GuardStandardDescriptors();

// Whether descriptor 0, 1 or 2 was closed when GuardStandardDescriptors() ran:
// the program then reports its use instead of reading or writing /dev/null.
bool WasClosedAtStart(int fd);

}  // namespace sorvel
