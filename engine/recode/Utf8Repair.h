// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "charset/MisreadSets.h"

namespace sorvel {

// Why a text cannot be repaired, and where: the offset in the stream of the
// character (or the byte that is no UTF-8) at fault.
struct RepairFault {
  enum class Kind {
    kNotUtf8,      // the input is no UTF-8 text there
    kLacking,      // the set has no byte for that character
    kNotUtf8Back,  // the bytes of the set give no UTF-8 text there
  };
  Kind kind;
  std::uint64_t offset;
  char32_t character = 0;  // for kLacking
};

// Undoes UTF-8 text that was read in an 8-bit set and saved as UTF-8 again:
// each character of the input becomes its byte in that set, and those bytes
// must be UTF-8 text. A block may end inside a sequence of either; the next
// one goes on with it. The input ends at its first byte 26, as a table's
// does. Holds a few bytes between blocks, whatever the input's size.
class Utf8Repair {
 public:
  explicit Utf8Repair(MisreadSet set) : bytes_(BytesOfCharacters(set)) {}

  // Repairs the next bytes of the input into `output`, which has room for
  // input.size() bytes (a character gives one byte); returns how many it
  // wrote. Stops at a byte 26 (ended()) or at a fault (fault()).
  std::size_t Feed(std::span<const std::uint8_t> input, std::uint8_t* output);
  // The input ended here: a sequence left open is a fault.
  void Finish();

  bool ended() const { return ended_; }
  const std::optional<RepairFault>& fault() const { return fault_; }
  // The input's bytes taken (before the byte 26, where it ended).
  std::uint64_t taken() const { return taken_; }

 private:
  bool TakeByte(std::uint8_t byte, std::uint8_t*& output);
  bool Put(char32_t character, std::uint8_t*& output);

  std::span<const std::uint8_t> bytes_;  // of each character in the set
  std::uint64_t taken_ = 0;
  // The input's sequence being read: its start, its character so far, the
  // bytes it still needs and the range of the next one.
  std::uint64_t start_ = 0;
  char32_t character_ = 0;
  int inputNeeds_ = 0;
  std::uint8_t inputLow_ = 0x80, inputHigh_ = 0xBF;
  // The same for the output's sequence, and the offset of the character
  // that began it.
  std::uint64_t outputStart_ = 0;
  int outputNeeds_ = 0;
  std::uint8_t outputLow_ = 0x80, outputHigh_ = 0xBF;
  bool ended_ = false;
  std::optional<RepairFault> fault_;
};

}  // namespace sorvel
