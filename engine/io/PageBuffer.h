// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

namespace sorvel {

// A heap block that starts on a page: read() and write() copy to and from
// such a buffer markedly faster than to one at an odd offset.
class PageBuffer {
 public:
  explicit PageBuffer(std::size_t size)
      : size_(size), bytes_(static_cast<std::uint8_t*>(std::aligned_alloc(kPage, RoundUp(size)))) {
    if (!bytes_) throw std::bad_alloc();
  }
  std::span<std::uint8_t> span() { return {bytes_.get(), size_}; }

 private:
  static constexpr std::size_t kPage = 4096;
  static std::size_t RoundUp(std::size_t size) { return (size + kPage - 1) / kPage * kPage; }
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::size_t size_;
  std::unique_ptr<std::uint8_t[], Free> bytes_;
};

}  // namespace sorvel
