// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include "io/ByteSink.h"

namespace sorvel {

// Takes each image piece as a file would, with no copy of its own.
class DiscardingSink : public ByteSink {
 public:
  void Write(std::span<const std::uint8_t> bytes) override {
    benchmark::DoNotOptimize(bytes.data());
  }
};

}  // namespace sorvel
