// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace sorvel {

// The bytes of engine/guess/cyrillic.model, embedded by the build.
std::span<const std::uint8_t> EmbeddedModelBlob();

}  // namespace sorvel
