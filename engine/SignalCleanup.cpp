/*
 * Unlinks recorded file names when SIGINT, SIGTERM or SIGHUP arrives, then lets the signal end the
 * process. CleanupRecord claims a slot in a fixed array, fills it and arms it; the handler walks
 * the same array. The slots are static and their flags atomic because a handler may neither
 * allocate nor take a lock.
 */
#include "SignalCleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace sorvel {
namespace {

constexpr std::array kCleanupSignals = {SIGINT, SIGTERM, SIGHUP};

// Filled before it is armed: the handler reads only armed slots.
struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<bool> armed{false};
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};

std::array<Slot, 16> slots;

extern "C" void RemoveRecordedNames(int signal) {
  const int savedErrno = errno;
  for (Slot& slot : slots) {
    if (slot.armed.load(std::memory_order_acquire)) ::unlinkat(slot.folder, slot.name, 0);
  }
  // The action is the default again (SA_RESETHAND): the signal ends the process
  // once this handler returns.
  ::raise(signal);
  errno = savedErrno;
}

sigset_t CleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kCleanupSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

void InstallSignalCleanup() {
  for (int s : kCleanupSignals) {
    struct sigaction previous {};
    // A signal ignored at the start, as under nohup, stays ignored.
    if (::sigaction(s, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveRecordedNames;
    // Holds back the other two signals while the handler is removing names.
    action.sa_mask = CleanupSignalSet();
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(s, &action, nullptr);
  }
}

CleanupSignalsHeld::CleanupSignalsHeld() {
  const sigset_t set = CleanupSignalSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

CleanupSignalsHeld::~CleanupSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

CleanupRecord::CleanupRecord(int folderFd, const std::string& name) {
  // With a longer name, or all 16 slots taken, nothing is recorded.
  if (name.size() > NAME_MAX) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    bool expected = false;
    if (!slots[i].taken.compare_exchange_strong(expected, true)) continue;
    // The descriptor is borrowed: it must stay open while the slot is armed, and Forget() does not
    // close it.
    slots[i].folder = folderFd;
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
    slots[i].armed.store(true, std::memory_order_release);
    slot_ = static_cast<int>(i);
    return;
  }
}

CleanupRecord& CleanupRecord::operator=(CleanupRecord&& other) noexcept {
  if (this != &other) {
    Forget();
    slot_ = other.slot_;
    other.slot_ = -1;
  }
  return *this;
}

void CleanupRecord::Forget() {
  if (slot_ < 0) return;
  Slot& slot = slots[static_cast<std::size_t>(slot_)];
  // Disarmed before it is released; otherwise a new owner could be filling the name while the
  // handler reads it.
  slot.armed.store(false, std::memory_order_release);
  slot.taken.store(false, std::memory_order_release);
  slot_ = -1;
}

}  // namespace sorvel
