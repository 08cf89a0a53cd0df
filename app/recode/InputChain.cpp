// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputChain.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "Messages.h"
#include "StandardStreams.h"
#include "ToolFailure.h"
#include "files/PipeSize.h"

namespace sorvel::recode {
namespace {

// Reading it on would give back what is written: the output is this very file
// and bytes of it are still to be read.
bool ReadsBackOutput(const struct stat& output, const struct stat& input, off_t position) {
  // A file with nothing left to read passes: at size 100, position 40 is refused and position 100
  // is not. A negative position comes from a failed lseek, as on a pipe, and passes too.
  return input.st_dev == output.st_dev && input.st_ino == output.st_ino && position >= 0 &&
         position < input.st_size;
}

}  // namespace

InputChain::InputChain(std::vector<std::string> inputs, bool toStandardOutput)
    : inputs_(std::move(inputs)) {
  // From here on the list is never empty; no INPUT is the same as a single "-".
  if (inputs_.empty()) inputs_.emplace_back("-");
  struct stat out {};
  // Leaving output_ empty switches off the later checks in Open as well.
  if (!toStandardOutput || ::fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode)) return;
  output_ = out;
  for (const std::string& input : inputs_) {
    struct stat st {};
    // An input that cannot be found is passed over here and reported when its turn comes. A
    // refusal here leaves the constructor and stops the whole run, while one from Open costs only
    // that input. Named files will be read from 0, but standard input may have been partly read
    // already.
    if (StatOf(input, st)) {
      RefuseOwnOutput(input, st, input == "-" ? ::lseek(STDIN_FILENO, 0, SEEK_CUR) : 0);
    }
  }
}

bool InputChain::StatOf(const std::string& input, struct stat& st) {
  return (input == "-" ? ::fstat(STDIN_FILENO, &st) : ::stat(input.c_str(), &st)) == 0;
}

void InputChain::RefuseOwnOutput(const std::string& input, const struct stat& st,
                                 off_t position) const {
  if (output_ && ReadsBackOutput(*output_, st, position)) {
    throw FileFailure{DisplayName(input), _("input file is output file")};
  }
}

std::string InputChain::DisplayName(const std::string& input) {
  return input == "-" ? _("standard input") : input;
}

void InputChain::Open(const std::string& input) {
  if (input == "-") {
    RefuseClosedStandardStream(STDIN_FILENO, DisplayName(input));
    // Standard input is only borrowed: file_ stays empty, so moving on to the next input does not
    // close it.
    fd_ = STDIN_FILENO;
  } else {
    AboutFile(input, [&] { file_ = OpenFile(input, O_RDONLY); });
    fd_ = file_.get();
  }
  struct stat st {};
  // Checked again on the open descriptor: an output that was empty at the start may have grown by
  // now from the inputs before this one.
  if (output_ && ::fstat(fd_, &st) == 0) RefuseOwnOutput(input, st, ::lseek(fd_, 0, SEEK_CUR));
  EnlargePipe(fd_);
}

bool InputChain::OpenNext() {
  while (next_ < inputs_.size()) {
    file_ = UniqueFd();
    fd_ = -1;
    // Noted before opening, so that an input that fails has its entry too and starts_ keeps the
    // same indexes as inputs_, which Locate relies on.
    starts_.push_back(taken_);
    try {
      // next_ moves on before Open can throw, so a failed input is not tried again; the current
      // input is inputs_[next_ - 1].
      Open(inputs_[next_++]);
      return true;
    } catch (const FileFailure& failure) {
      Report(failure);
      failed_ = true;
    }
  }
  file_ = UniqueFd();
  fd_ = -1;
  return false;
}

std::size_t InputChain::Read(std::span<std::uint8_t> dst) {
  std::size_t n = 0;
  // Returning 0 means the end of the whole stream, so the end of one input must lead on to the
  // next instead of being passed to the caller.
  while (n == 0 && !dst.empty()) {
    if (fd_ < 0 && !OpenNext()) return 0;
    try {
      AboutFile(DisplayName(inputs_[next_ - 1]), [&] { n = ReadSome(fd_, dst); });
    } catch (const FileFailure& failure) {
      Report(failure);
      failed_ = true;
    }
    // A failed read leaves n at 0 and so drops the input just as its end does.
    if (n == 0) fd_ = -1;
  }
  taken_ += n;
  return n;
}

std::optional<ByteSource::RegularRest> InputChain::RestAsRegularFile() {
  if (fd_ < 0 && !OpenNext()) return std::nullopt;
  struct stat st {};
  // Only the last input qualifies: the caller would otherwise miss those that follow.
  if (next_ != inputs_.size() || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return std::nullopt;
  // The file may have shrunk below the position; nothing is left then.
  const off_t left = std::max<off_t>(0, st.st_size - at);
  return RegularRest{fd_, static_cast<std::uint64_t>(at), static_cast<std::uint64_t>(left)};
}

void InputChain::TookByOffset(std::uint64_t read, int error) {
  taken_ += read;
  // Where reading in turn would have left the file, shared with whoever gave standard input.
  const off_t after = ::lseek(fd_, static_cast<off_t>(read), SEEK_CUR);
  // An error from the reading itself takes precedence over one from the seek.
  if (error == 0 && after < 0) error = errno;
  if (error == 0) return;
  try {
    AboutFile(DisplayName(inputs_[next_ - 1]), [&] { ThrowErrno(error); });
  } catch (const FileFailure& failure) {
    Report(failure);
    failed_ = true;
  }
  fd_ = -1;
}

InputChain::Place InputChain::Locate(std::uint64_t streamOffset) const {
  // The last input that began at or before the offset: an empty one before it holds no byte.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), streamOffset);
  // With starts 0, 5, 5 and offset 5, the search ends past the last entry and index 2 is taken, at
  // offset 0 within that input. The first start is 0, so once an input was reached the subtraction
  // cannot go below zero.
  const std::size_t index = static_cast<std::size_t>(after - starts_.begin()) - 1;
  return {DisplayName(inputs_[index]), streamOffset - starts_[index]};
}

}  // namespace sorvel::recode
