// SPDX-License-Identifier: GPL-3.0-or-later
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
  // The path of the file, with a name given where it has none.
  std::string KeepName();
  // From now on the file stays, whatever happens.
  void Keep() { file_->Keep(); }
  // Closes and removes the file, reporting a failure to remove it.
  void Remove();

 private:
  std::string folderPath_;
  UniqueFd folder_;
  std::optional<TempFile> file_;
};

}  // namespace sorvel
