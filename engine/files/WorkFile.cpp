#include "files/WorkFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "io/Failure.h"

namespace sorvel {

WorkFile::WorkFile() {
  const char* tmp = std::getenv("TMPDIR");
  folder_ = OpenFile(tmp && *tmp ? tmp : "/tmp", O_PATH | O_DIRECTORY);
  file_.emplace(folder_.get(), "sorvel-work-", 0600);
}

void WorkFile::Rewind() {
  if (::lseek(file_->fd(), 0, SEEK_SET) != 0) ThrowErrno(errno);
}

void WorkFile::Remove() { file_->Remove(); }

}  // namespace sorvel
