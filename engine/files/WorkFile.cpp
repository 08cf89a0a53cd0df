// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WorkFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "io/Failure.h"

namespace sorvel {

// Opens the temporary folder and makes a TempFile in it with mode 0600; an empty TMPDIR counts as
// unset. folder_ is declared before file_, so it is destroyed later and the file can still unlink
// its name through it.
WorkFile::WorkFile() {
  const char* tmp = std::getenv("TMPDIR");
  folderPath_ = tmp && *tmp ? tmp : "/tmp";
  try {
    folder_ = OpenFile(folderPath_, O_PATH | O_DIRECTORY);
  } catch (const IoError& e) {
    throw e.About("the temporary folder " + folderPath_ + (tmp && *tmp ? " (TMPDIR)" : ""));
  }
  file_.emplace(folder_.get(), "sorvel-work-", 0600);
}

void WorkFile::Rewind() {
  if (::lseek(file_->fd(), 0, SEEK_SET) != 0) ThrowErrno(errno);
}

std::string WorkFile::KeepName() { return folderPath_ + "/" + file_->KeepName(); }

void WorkFile::Remove() { file_->Remove(); }

}  // namespace sorvel
