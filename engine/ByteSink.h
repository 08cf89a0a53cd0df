#pragma once

#include <cstdint>
#include <span>

namespace sorvel {

// Something bytes are written to in blocks; Write throws IoError.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
};

// Writes to a descriptor it does not own (standard output).
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void Write(std::span<const std::uint8_t> bytes) override;

 private:
  int fd_;
};

}  // namespace sorvel
