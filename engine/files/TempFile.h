// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>

#include "files/SignalCleanup.h"
#include "io/Descriptor.h"

namespace sorvel {

// A new file in a folder, open for reading and writing. It has no name where
// the file system allows that (O_TMPFILE), else a short random one starting
// with `prefix` that is removed with this object or by the signal cleanup: a
// failure or an interruption leaves nothing behind.
class TempFile {
 public:
  // `folderFd` must outlive this object. Throws IoError.
  TempFile(int folderFd, const char* prefix, mode_t mode);
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  int fd() const { return fd_.get(); }
  // Closes the file and puts it at `name` in its folder in place of what is
  // there. After a failure the file keeps a name of its own, and can be read.
  void RenameOver(const std::string& name);
  UniqueFd OpenForReading() const;
  // Gives the file a name in its folder where it has none, and returns it.
  // The name is still removed with this object or by the signal cleanup.
  const std::string& KeepName();
  // From now on the file and its name stay, whatever happens.
  void Keep();
  // Closes the file and removes its name, reporting a failure to remove it.
  void Remove();

  // Tests turn unnamed files off to see the named fallback at work.
  static void AllowUnnamed(bool allow);

 private:
  void CreateNamed(mode_t mode);
  void GiveName();

  int folder_;
  std::string prefix_;
  UniqueFd fd_;
  std::string name_;  // empty while the file has none
  CleanupRecord record_;
};

}  // namespace sorvel
