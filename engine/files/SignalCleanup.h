// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>

#include <span>
#include <string>

namespace sorvel {

// Every signal that a program may catch and whose default ends it, but those
// a fault raises in the thread that caused it (SIGSEGV, SIGBUS, ...), which
// cannot wait for a write to end.
std::span<const int> CleanupSignals();

// Sets handlers for those signals (where nothing else handles or ignores
// them) that remove every recorded name and then end the process by the
// signal's default action.
void InstallSignalCleanup();

// While one of these lives, in any thread, those handlers only note the signal;
// when the last one goes, the noted signal ends the process. So a name is
// created and recorded, or a file rewritten, as one step.
class CleanupSignalsHeld {
 public:
  CleanupSignalsHeld();
  ~CleanupSignalsHeld();
  CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
  CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;
};

// A name in a folder that the signal handlers remove while this is alive.
class CleanupRecord {
 public:
  CleanupRecord() = default;
  // Throws IoError when the name cannot be recorded (too long, or too many
  // names at once): a file must not be made that a signal would leave.
  CleanupRecord(int folderFd, const std::string& name);
  CleanupRecord(CleanupRecord&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
  CleanupRecord& operator=(CleanupRecord&& other) noexcept;
  ~CleanupRecord() { Forget(); }

  void Forget();

 private:
  int slot_ = -1;
};

}  // namespace sorvel
