// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SignalCleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "io/Failure.h"

namespace sorvel {
namespace {

constexpr int kFixedSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,   SIGUSR2,
                                 SIGPIPE, SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,     SIGPWR};
constexpr std::size_t kRealTimeSignals = 33;  // SIGRTMIN to SIGRTMAX at the most

struct SignalList {
  std::array<int, std::size(kFixedSignals) + kRealTimeSignals> signals{};
  std::size_t count = 0;
};

// The real-time signals end a program too; their range is known when it runs.
const SignalList& AllCleanupSignals() {
  static const SignalList list = [] {
    SignalList l;
    for (int s : kFixedSignals) l.signals[l.count++] = s;
    for (int s = SIGRTMIN; s <= SIGRTMAX && l.count < l.signals.size(); ++s) {
      l.signals[l.count++] = s;
    }
    return l;
  }();
  return list;
}

// Filled before it is armed: the handler reads only armed slots.
struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<bool> armed{false};
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};

std::array<Slot, 16> slots;

// One word that the handlers and the holds change together: how many holds
// live, the first signal that came during them, and whether the process is
// ending. A hold is never taken once the end has begun, and the end never
// begins while a hold lives.
constexpr std::uint32_t kHoldMask = 0xffff;
constexpr int kSignalShift = 16;
constexpr std::uint32_t kSignalMask = 0xff;
constexpr std::uint32_t kEnding = std::uint32_t{1} << 30;
std::atomic<std::uint32_t> state{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

int NotedSignal(std::uint32_t s) { return static_cast<int>((s >> kSignalShift) & kSignalMask); }

// Removes the recorded names and ends the process by `signal`'s default action.
void EndBy(int signal) {
  for (Slot& slot : slots) {
    if (slot.armed.load(std::memory_order_acquire)) ::unlinkat(slot.folder, slot.name, 0);
  }
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  ::sigaction(signal, &defaultAction, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::raise(signal);
  // Blocked here (inside the handler, or by the caller): the default action
  // comes when it is unblocked.
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

extern "C" void CleanUpOnSignal(int signal) {
  const int savedErrno = errno;
  std::uint32_t s = state.load();
  for (;;) {
    if ((s & kEnding) != 0) break;
    if ((s & kHoldMask) != 0) {
      if (NotedSignal(s) != 0) break;
      const std::uint32_t noted = s | (static_cast<std::uint32_t>(signal) << kSignalShift);
      if (state.compare_exchange_weak(s, noted)) break;
    } else if (state.compare_exchange_weak(s, s | kEnding)) {
      EndBy(signal);
      break;
    }
  }
  errno = savedErrno;
}

sigset_t CleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : CleanupSignals()) sigaddset(&set, s);
  return set;
}

}  // namespace

std::span<const int> CleanupSignals() {
  const SignalList& list = AllCleanupSignals();
  return std::span(list.signals).first(list.count);
}

void InstallSignalCleanup() {
  for (int s : CleanupSignals()) {
    struct sigaction previous {};
    if (::sigaction(s, nullptr, &previous) != 0) continue;
    const bool handledElsewhere =
        (previous.sa_flags & SA_SIGINFO) != 0 ||
        (previous.sa_handler != SIG_DFL && previous.sa_handler != CleanUpOnSignal);
    if (handledElsewhere) continue;
    struct sigaction action {};
    action.sa_handler = CleanUpOnSignal;
    action.sa_mask = CleanupSignalSet();
    action.sa_flags = SA_RESTART;
    ::sigaction(s, &action, nullptr);
  }
}

CleanupSignalsHeld::CleanupSignalsHeld() {
  std::uint32_t s = state.load();
  for (;;) {
    // A signal is ending the process in another thread: nothing more begins.
    while ((s & kEnding) != 0) {
      ::pause();
      s = state.load();
    }
    if (state.compare_exchange_weak(s, s + 1)) return;
  }
}

CleanupSignalsHeld::~CleanupSignalsHeld() {
  std::uint32_t s = state.load();
  for (;;) {
    const std::uint32_t released = s - 1;
    const bool last = (released & kHoldMask) == 0 && NotedSignal(released) != 0;
    if (state.compare_exchange_weak(s, last ? released | kEnding : released)) {
      if (last) EndBy(NotedSignal(released));
      return;
    }
  }
}

CleanupRecord::CleanupRecord(int folderFd, const std::string& name) {
  if (name.size() > NAME_MAX) ThrowErrno(ENAMETOOLONG);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    bool expected = false;
    if (!slots[i].taken.compare_exchange_strong(expected, true)) continue;
    slots[i].folder = folderFd;
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
    slots[i].armed.store(true, std::memory_order_release);
    slot_ = static_cast<int>(i);
    return;
  }
  // More temporary names at once than the handlers can remove.
  ThrowErrno(EMFILE);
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
  slot.armed.store(false, std::memory_order_release);
  slot.taken.store(false, std::memory_order_release);
  slot_ = -1;
}

}  // namespace sorvel
