// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Counts this thread's core cycles where the processor lets a program read
// them (perf_event_open). Elsewhere on x86 it counts time stamp counter ticks,
// which run at the nominal rate whatever the clock of the core; elsewhere
// nothing.
class CycleCounter {
 public:
  CycleCounter();
  ~CycleCounter();
  CycleCounter(const CycleCounter&) = delete;
  CycleCounter& operator=(const CycleCounter&) = delete;

  bool counts() const { return kind_ != Kind::kNone; }
  // The counter's name for a benchmark's column: "bytes_per_" + unit().
  const char* unit() const;
  // What the counter counts, and why not core cycles where it does not.
  const std::string& description() const { return description_; }
  std::uint64_t Now() const;

 private:
  enum class Kind { kCoreCycles, kTscTicks, kNone };
  Kind kind_ = Kind::kNone;
  int fd_ = -1;
  std::string description_;
};
