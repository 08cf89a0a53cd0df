// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace sorvel {

// True when `bytes` are UTF-8 text with at least one character beyond ASCII:
// every sequence well formed (no overlong form, no surrogate, nothing past
// U+10FFFF) and no control byte but tab, line and page ends and escape. Read
// in part, a sequence cut off at the end counts as well formed.
bool IsUtf8Text(std::span<const std::uint8_t> bytes, bool wholeInput);

}  // namespace sorvel
