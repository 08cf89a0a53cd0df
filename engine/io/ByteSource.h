// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sorvel {

// Something bytes are read from in blocks: a file or, in tests, memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to dst.size() bytes; 0 only at the end. Throws IoError.
  virtual std::size_t Read(std::span<std::uint8_t> dst) = 0;

  // What is left of this source, when it is all one regular file: its
  // descriptor, the offset reading goes on from and the bytes from there to
  // the end as it stands, for reading it by offset.
  struct RegularRest {
    int fd;
    std::uint64_t offset;
    std::uint64_t size;
  };
  virtual std::optional<RegularRest> RestAsRegularFile() { return std::nullopt; }
  // After reading the rest by offset: its first `read` bytes were used, and
  // then a read failed with `error` where that is not 0. Read goes on after them.
  virtual void TookByOffset(std::uint64_t /*taken*/, int /*error*/) {}
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Read(std::span<std::uint8_t> dst) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace sorvel
