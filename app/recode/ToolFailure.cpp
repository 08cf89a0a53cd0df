#include "ToolFailure.h"

#include <cstdio>
#include <cstring>

#include "CommandLine.h"

namespace sorvel::recode {

std::string ToolText(const Failure& failure) {
  const auto* io = dynamic_cast<const IoError*>(&failure);
  if (io != nullptr && io->systemError() != 0) {
    const std::string text = std::strerror(io->systemError());
    return io->keptCopy().empty() ? text : text + "; " + KeptCopyText(io->keptCopy());
  }
  return failure.what();
}

void Report(const FileFailure& failure) {
  std::fprintf(stderr, "%s: %s: %s\n", kProgram, failure.name.c_str(), failure.text.c_str());
}

void Warn(const std::string& name, const std::string& text) {
  std::fprintf(stderr, "%s: %s: warning: %s\n", kProgram, name.c_str(), text.c_str());
}

}  // namespace sorvel::recode
