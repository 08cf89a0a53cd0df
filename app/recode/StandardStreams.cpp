#include "StandardStreams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "ToolFailure.h"
#include "files/StandardDescriptors.h"
#include "io/Descriptor.h"

namespace sorvel::recode {

void RefuseClosedStandardStream(int fd, const std::string& name) {
  if (WasClosedAtStart(fd)) AboutFile(name, [] { ThrowErrno(EBADF); });
}

void RefuseClosedStandardOutput() { RefuseClosedStandardStream(STDOUT_FILENO, kStandardOutput); }

void WriteStandardOutput(const std::string& text) {
  RefuseClosedStandardOutput();
  AboutFile(kStandardOutput, [&] {
    WriteAll(STDOUT_FILENO, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  });
}

}  // namespace sorvel::recode
