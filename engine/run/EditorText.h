// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace sorvel {

// The most bytes the editor holds.
inline constexpr std::size_t kMemoCapacity = std::size_t{64} << 20;

// A file's bytes as the editor shows them: every lone CR and lone LF becomes
// CR LF, and the text ends at the first byte 0. Throws "Cannot open file"
// naming `path`, or "Text exceeds memo capacity".
std::string ReadEditorTextFile(const std::string& path);

// Writes the editor bytes to `path` as they are, replacing the file whole.
// Throws "Cannot create file" naming `path`, or "Stream write error".
void WriteEditorTextFile(const std::string& path, const std::string& text);

}  // namespace sorvel
