// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/ByteSource.h"
#include "io/Descriptor.h"

namespace sorvel::recode {

// The INPUTs read in order as one stream ("-" is standard input), each opened
// when its turn comes. An input that cannot be opened or read is reported,
// naming it, and the stream goes on with the next one, as cat does.
class InputChain : public ByteSource {
 public:
  // `toStandardOutput`: the stream goes to standard output. An input that is
  // standard output's own regular file, with bytes left to read, would be read
  // back as it grows: it is refused, as cat does ("input file is output file"),
  // here when that shows already, else when its turn comes.
  explicit InputChain(std::vector<std::string> inputs, bool toStandardOutput = false);

  std::size_t Read(std::span<std::uint8_t> dst) override;
  std::optional<RegularRest> RestAsRegularFile() override;
  void TookByOffset(std::uint64_t read, int error) override;

  struct Place {
    std::string input;  // as messages name it
    std::uint64_t offset;
  };
  // Where the byte at `streamOffset` of the stream lies; it must have been read.
  Place Locate(std::uint64_t streamOffset) const;

  // Some input was reported and left out (or cut short).
  bool failed() const { return failed_; }

  static std::string DisplayName(const std::string& input);
  // The file of an INPUT as it is now ("-": standard input's); false when it cannot be found.
  static bool StatOf(const std::string& input, struct stat& st);

 private:
  bool OpenNext();
  void Open(const std::string& input);
  void RefuseOwnOutput(const std::string& input, const struct stat& st, off_t position) const;

  std::vector<std::string> inputs_;
  std::size_t next_ = 0;
  UniqueFd file_;
  int fd_ = -1;
  bool failed_ = false;
  std::uint64_t taken_ = 0;            // bytes of the stream read so far
  std::vector<std::uint64_t> starts_;  // where in the stream each input reached began
  // Standard output, when the stream goes there and it is a regular file.
  std::optional<struct stat> output_;
};

}  // namespace sorvel::recode
