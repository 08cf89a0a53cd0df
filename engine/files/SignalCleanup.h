#pragma once

#include <signal.h>

#include <string>

namespace sorvel {

// Sets handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXFSZ (those not
// ignored) that remove every recorded name and then end the process by the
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
  CleanupRecord(int folderFd, const std::string& name);
  CleanupRecord(CleanupRecord&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
  CleanupRecord& operator=(CleanupRecord&& other) noexcept;
  ~CleanupRecord() { Forget(); }

  void Forget();

 private:
  int slot_ = -1;
};

}  // namespace sorvel
