#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteSource.h"
#include "Descriptor.h"

namespace sorvel::recode {

// The INPUTs read in order as one stream ("-" is standard input), each opened
// when its turn comes. The stream ends after its first byte 26, wherever that
// lies; failures name the input they concern.
class InputChain : public ByteSource {
 public:
  explicit InputChain(std::vector<std::string> inputs);

  std::size_t Read(std::span<std::uint8_t> dst) override;

  struct Cut {
    std::string input;
    std::uint64_t offset;  // of the byte 26 within that input
  };
  // Where a byte 26 ended the stream, once it has.
  const std::optional<Cut>& cut() const { return cut_; }

  static std::string DisplayName(const std::string& input);

 private:
  bool OpenNext();

  std::vector<std::string> inputs_;
  std::size_t next_ = 0;
  UniqueFd file_;
  int fd_ = -1;
  std::uint64_t offset_ = 0;
  std::optional<Cut> cut_;
};

}  // namespace sorvel::recode
