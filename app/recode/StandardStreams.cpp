// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardStreams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "Messages.h"
#include "ToolFailure.h"
#include "files/StandardDescriptors.h"
#include "io/Descriptor.h"

namespace sorvel::recode {

// Writes text to standard output, but first makes sure that the descriptor was open when the
// program started. A stream that was closed is raised as EBADF inside AboutFile, so it reaches the
// caller just as a failed write does: as a FileFailure that names the stream.
std::string StandardOutputName() { return _("standard output"); }

void RefuseClosedStandardStream(int fd, const std::string& name) {
  if (WasClosedAtStart(fd)) AboutFile(name, [] { ThrowErrno(EBADF); });
}

void RefuseClosedStandardOutput() {
  RefuseClosedStandardStream(STDOUT_FILENO, StandardOutputName());
}

void WriteStandardOutput(const std::string& text) {
  RefuseClosedStandardOutput();
  AboutFile(StandardOutputName(), [&] {
    WriteAll(STDOUT_FILENO, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  });
}

}  // namespace sorvel::recode
