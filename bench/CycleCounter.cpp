// SPDX-License-Identifier: GPL-3.0-or-later
#include "CycleCounter.h"

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

// The arguments 0 and -1 make the event follow the calling thread on whichever processor it runs.
// It counts from here on, since the attribute is not marked disabled.
CycleCounter::CycleCounter() {
  perf_event_attr attr{};
  attr.size = sizeof attr;
  attr.type = PERF_TYPE_HARDWARE;
  attr.config = PERF_COUNT_HW_CPU_CYCLES;
  // Cycles spent in the kernel or a hypervisor stay out, so system calls and page faults add
  // little to a reading.
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
  if (fd_ >= 0) {
    kind_ = Kind::kCoreCycles;
    description_ = "core cycles of this thread in user space (perf_event_open)";
    return;
  }
  // Copied before another call can change errno; the description built below quotes it.
  const std::string why = std::strerror(errno);
#if defined(__x86_64__) || defined(__i386__)
  kind_ = Kind::kTscTicks;
  description_ =
      "time stamp counter ticks at the nominal rate, not core cycles, which this "
      "machine does not let a program count (perf_event_open: " +
      why + ")";
#else
  description_ = "none: no core cycle counter (perf_event_open: " + why + ")";
#endif
}

CycleCounter::~CycleCounter() {
  if (fd_ >= 0) close(fd_);
}

const char* CycleCounter::unit() const {
  switch (kind_) {
    case Kind::kCoreCycles:
      return "cycle";
    case Kind::kTscTicks:
      return "tsc_tick";
    case Kind::kNone:
      break;
  }
  return "";
}

// Callers subtract two readings. A failed or short read gives 0, just as having no counter does.
std::uint64_t CycleCounter::Now() const {
  if (kind_ == Kind::kCoreCycles) {
    std::uint64_t count = 0;
    return read(fd_, &count, sizeof count) == sizeof count ? count : 0;
  }
#if defined(__x86_64__) || defined(__i386__)
  if (kind_ == Kind::kTscTicks) return __rdtsc();
#endif
  return 0;
}
