// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvel::model_flags {

// Flags of a symbol, as train_model.py writes them.
constexpr std::uint8_t kEndsSentence = 1;
constexpr std::uint8_t kCyrillicLetter = 2;
constexpr std::uint8_t kLatinLetter = 4;
constexpr std::uint8_t kForeignLetter = 8;
// Digits and punctuation: what joins words in file names, code and tables,
// where prose has a space.
constexpr std::uint8_t kJoinsWords = 16;

constexpr std::size_t kMaxSymbols = 255;
constexpr std::size_t kMaxLanguages = 8;

}  // namespace sorvel::model_flags
