// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sorvel {

// Something bytes are read from in blocks: a file or, in tests, memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to dst.size() bytes; 0 only at the end. Throws IoError.
  virtual std::size_t Read(std::span<std::uint8_t> dst) = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Read(std::span<std::uint8_t> dst) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace sorvel
