// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

namespace sorvel {

// A 1:1 table in the form a map kernel takes it: the table itself and what
// the kernel makes of it, made once when the table is built rather than on
// every call. A plan serves the kernel that prepared it.
struct MapPlan {
  static constexpr std::size_t kRoom = 896;
  static constexpr std::size_t kRoomAlignment = 64;
  alignas(64) std::array<std::uint8_t, 256> lut{};
  alignas(kRoomAlignment) std::byte room[kRoom]{};  // the kernel's own; none but it reads it

  template <class T>
  T& As() {
    return *std::launder(reinterpret_cast<T*>(room));
  }
  template <class T>
  const T& As() const {
    return *std::launder(reinterpret_cast<const T*>(room));
  }
};

}  // namespace sorvel
