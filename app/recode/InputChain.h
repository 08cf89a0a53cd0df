#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteSource.h"
#include "Descriptor.h"

namespace sorvel::recode {

// The INPUTs read in order as one stream ("-" is standard input), each opened
// when its turn comes; failures name the input they concern.
class InputChain : public ByteSource {
 public:
  explicit InputChain(std::vector<std::string> inputs);

  std::size_t Read(std::span<std::uint8_t> dst) override;

  struct Place {
    std::string input;  // as messages name it
    std::uint64_t offset;
  };
  // Where the byte at `streamOffset` of the stream lies; it must have been read.
  Place Locate(std::uint64_t streamOffset) const;

  static std::string DisplayName(const std::string& input);

 private:
  bool OpenNext();

  std::vector<std::string> inputs_;
  std::size_t next_ = 0;
  UniqueFd file_;
  int fd_ = -1;
  std::uint64_t taken_ = 0;            // bytes of the stream read so far
  std::vector<std::uint64_t> starts_;  // where in the stream each opened input began
};

}  // namespace sorvel::recode
