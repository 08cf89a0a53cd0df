// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace sorvel {

// Something bytes are written to in blocks; Write throws IoError.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  // True where the bytes go to a character device, such as /dev/null or a
  // terminal, rather than into a file's pages or a pipe.
  virtual bool ToCharacterDevice() const { return false; }
};

}  // namespace sorvel
