// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "io/ByteSink.h"
#include "io/ByteSource.h"

namespace sorvel {

// Owns a file descriptor; Close() reports what the destructor cannot.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  ~UniqueFd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();
  void Close();  // throws IoError

 private:
  int fd_ = -1;
};

// Each of these throws IoError with the system's reason.
UniqueFd OpenFile(const std::string& path, int flags, mode_t mode = 0666);
// The folder that holds `path` ("." for a bare name), and that folder opened
// for use with the *at() calls.
std::string FolderOf(const std::string& path);
UniqueFd OpenFolderOf(const std::string& path);
struct stat StatOf(int fd);
std::size_t ReadSome(int fd, std::span<std::uint8_t> dst);
void WriteAll(int fd, std::span<const std::uint8_t> bytes);
void ClearNonBlocking(int fd);

// A pipe or a socket: opening or reading it may wait for the other side for good.
bool IsPipe(mode_t mode);
// False also where the descriptor cannot be asked.
bool IsCharacterDevice(int fd);

std::string BaseNameOf(const std::string& path);

// Reads and writes a descriptor that something else owns.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t Read(std::span<std::uint8_t> dst) override { return ReadSome(fd_, dst); }

 private:
  int fd_;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void Write(std::span<const std::uint8_t> bytes) override { WriteAll(fd_, bytes); }
  bool ToCharacterDevice() const override { return IsCharacterDevice(fd_); }

 private:
  int fd_;
};

}  // namespace sorvel
