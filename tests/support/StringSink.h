// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/ByteSink.h"

// Keeps everything written to it.
class StringSink : public sorvel::ByteSink {
 public:
  void Write(std::span<const std::uint8_t> bytes) override {
    text.append(bytes.begin(), bytes.end());
  }
  std::string text;
};
