// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/Utf8Repair.h"

#include "table/TableTextReader.h"

namespace sorvel {
namespace {

// What a lead byte starts: how many bytes follow it and the range of the
// first of them, which rules out overlong forms, surrogates and what lies
// past U+10FFFF; its bits of the character.
struct Lead {
  int follow;
  std::uint8_t low, high;
  char32_t bits;
};

std::optional<Lead> LeadOf(std::uint8_t byte) {
  // C0 and C1 are left out: they could only start overlong forms of characters below 0x80.
  if (byte >= 0xC2 && byte <= 0xDF) return Lead{1, 0x80, 0xBF, byte & 0x1Fu};
  if (byte == 0xE0) return Lead{2, 0xA0, 0xBF, 0};
  // ED has to be tested before the range E1 to EF that contains it. A second byte above 9F would
  // give a surrogate: ED A0 80 is U+D800.
  if (byte == 0xED) return Lead{2, 0x80, 0x9F, 0xD};
  if (byte >= 0xE1 && byte <= 0xEF) return Lead{2, 0x80, 0xBF, byte & 0x0Fu};
  if (byte == 0xF0) return Lead{3, 0x90, 0xBF, 0};
  if (byte >= 0xF1 && byte <= 0xF3) return Lead{3, 0x80, 0xBF, byte & 0x07u};
  if (byte == 0xF4) return Lead{3, 0x80, 0x8F, 4};
  return std::nullopt;
}

}  // namespace

std::size_t Utf8Repair::Feed(std::span<const std::uint8_t> input, std::uint8_t* output) {
  std::uint8_t* const begin = output;
  if (ended_ || fault_) return 0;
  for (std::size_t at = 0; at < input.size(); ++at) {
    const std::uint8_t byte = input[at];
    // Between characters of both, ASCII stays as it is.
    if (byte < 0x80 && byte != kEndOfContent && inputNeeds_ == 0 && outputNeeds_ == 0) {
      *output++ = byte;
      ++taken_;
      continue;
    }
    // The byte that stops the loop is not counted, so at the end taken_ is the offset of the byte
    // 26.
    if (!TakeByte(byte, output)) break;
    ++taken_;
  }
  return static_cast<std::size_t>(output - begin);
}

bool Utf8Repair::TakeByte(std::uint8_t byte, std::uint8_t*& output) {
  if (inputNeeds_ > 0) {
    // Only the first following byte has a narrowed range; after it the limits go back to 80 to BF.
    // A byte 26 inside a sequence falls below them and is a fault, not the end.
    if (byte < inputLow_ || byte > inputHigh_) {
      fault_ = RepairFault{RepairFault::Kind::kNotUtf8, start_};
      return false;
    }
    // D0 9F: the lead leaves 0x10, and 0x10 << 6 | 0x1F gives U+041F.
    character_ = (character_ << 6) | (byte & 0x3Fu);
    inputLow_ = 0x80;
    inputHigh_ = 0xBF;
    if (--inputNeeds_ > 0) return true;
    return Put(character_, output);
  }
  start_ = taken_;
  if (byte == kEndOfContent) {
    ended_ = true;
    Finish();
    return false;
  }
  if (byte < 0x80) return Put(byte, output);
  const std::optional<Lead> lead = LeadOf(byte);
  if (!lead) {
    fault_ = RepairFault{RepairFault::Kind::kNotUtf8, start_};
    return false;
  }
  character_ = lead->bits;
  inputNeeds_ = lead->follow;
  inputLow_ = lead->low;
  inputHigh_ = lead->high;
  return true;
}

bool Utf8Repair::Put(char32_t character, std::uint8_t*& output) {
  // A 0 in the map means that the set lacks the character, except for character 0 itself, whose
  // byte is 0.
  const std::uint8_t byte = character < bytes_.size() ? bytes_[character] : 0;
  if (byte == 0 && character != 0) {
    fault_ = RepairFault{RepairFault::Kind::kLacking, start_, character};
    return false;
  }
  if (outputNeeds_ > 0) {
    if (byte < outputLow_ || byte > outputHigh_) {
      // The fault is laid to the character that began the broken output sequence, not to the one
      // that broke it.
      fault_ = RepairFault{RepairFault::Kind::kNotUtf8Back, outputStart_};
      return false;
    }
    outputLow_ = 0x80;
    outputHigh_ = 0xBF;
    --outputNeeds_;
  } else if (byte >= 0x80) {
    const std::optional<Lead> lead = LeadOf(byte);
    if (!lead) {
      fault_ = RepairFault{RepairFault::Kind::kNotUtf8Back, start_};
      return false;
    }
    outputStart_ = start_;
    outputNeeds_ = lead->follow;
    outputLow_ = lead->low;
    outputHigh_ = lead->high;
  }
  *output++ = byte;
  return true;
}

void Utf8Repair::Finish() {
  if (fault_) return;
  // Without this check a text cut off inside a character would pass as whole. The input's open
  // sequence is reported before the output's.
  if (inputNeeds_ > 0) {
    fault_ = RepairFault{RepairFault::Kind::kNotUtf8, start_};
  } else if (outputNeeds_ > 0) {
    fault_ = RepairFault{RepairFault::Kind::kNotUtf8Back, outputStart_};
  }
}

}  // namespace sorvel
