#pragma once

#include <optional>

#include "files/TempFile.h"
#include "io/Descriptor.h"

namespace sorvel {

// A private scratch file in the system's temporary folder (TMPDIR, else /tmp),
// for the owner alone, gone when this object goes away or a signal ends the
// program.
class WorkFile {
 public:
  WorkFile();

  int fd() const { return file_->fd(); }
  void Rewind();
  // Closes and removes the file, reporting a failure to remove it.
  void Remove();

 private:
  UniqueFd folder_;
  std::optional<TempFile> file_;
};

}  // namespace sorvel
