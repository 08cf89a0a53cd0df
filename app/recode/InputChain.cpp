#include "InputChain.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "PipeSize.h"
#include "StandardStreams.h"
#include "ToolFailure.h"

namespace sorvel::recode {

InputChain::InputChain(std::vector<std::string> inputs) : inputs_(std::move(inputs)) {
  if (inputs_.empty()) inputs_.emplace_back("-");
}

std::string InputChain::DisplayName(const std::string& input) {
  return input == "-" ? "standard input" : input;
}

bool InputChain::OpenNext() {
  file_ = UniqueFd();
  fd_ = -1;
  if (next_ == inputs_.size()) return false;
  const std::string& input = inputs_[next_++];
  if (input == "-") {
    RefuseClosedStandardStream(STDIN_FILENO, DisplayName(input));
    fd_ = STDIN_FILENO;
  } else {
    AboutFile(input, [&] { file_ = OpenFile(input, O_RDONLY); });
    fd_ = file_.get();
  }
  EnlargePipe(fd_);
  starts_.push_back(taken_);
  return true;
}

std::size_t InputChain::Read(std::span<std::uint8_t> dst) {
  std::size_t n = 0;
  while (n == 0 && !dst.empty()) {
    if (fd_ < 0 && !OpenNext()) return 0;
    AboutFile(DisplayName(inputs_[next_ - 1]), [&] { n = ReadSome(fd_, dst); });
    if (n == 0) fd_ = -1;
  }
  taken_ += n;
  return n;
}

InputChain::Place InputChain::Locate(std::uint64_t streamOffset) const {
  // The last input that began at or before the offset: an empty one before it holds no byte.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), streamOffset);
  const std::size_t index = static_cast<std::size_t>(after - starts_.begin()) - 1;
  return {DisplayName(inputs_[index]), streamOffset - starts_[index]};
}

}  // namespace sorvel::recode
