#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "ByteSink.h"
#include "ByteSource.h"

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
  int Release();
  void Close();  // throws IoError

 private:
  int fd_ = -1;
};

// Each of these throws IoError with the system's reason.
UniqueFd OpenFile(const std::string& path, int flags, mode_t mode = 0666);
std::size_t ReadSome(int fd, std::span<std::uint8_t> dst);
void WriteAll(int fd, std::span<const std::uint8_t> bytes);
void RemoveFile(const std::string& path);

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

 private:
  int fd_;
};

// Writes a file that replaces `target` whole: the bytes go to a new file
// beside it, renamed over it by Commit(), so a failure before that leaves the
// earlier file as it was. Where the folder takes no new file, and for targets
// that are no regular file (a device, a pipe), the target is written directly;
// `mayWriteDirectly` false refuses the first of these instead (for a target
// that is still being read).
class FileReplacement : public ByteSink {
 public:
  explicit FileReplacement(const std::string& target, bool mayWriteDirectly = true);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  void Write(std::span<const std::uint8_t> bytes) override;
  void Commit();

 private:
  std::string target_;
  std::string temporary_;  // empty when writing the target directly
  UniqueFd fd_;
};

// A private scratch file in the system's temporary folder, created exclusively
// for the owner alone and removed when this object goes away.
class WorkFile {
 public:
  WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;
  ~WorkFile();

  const std::string& path() const { return path_; }
  int fd() const { return fd_.get(); }
  void Rewind();
  // Closes and removes the file, reporting a failure to remove it.
  void Remove();

 private:
  std::string path_;
  UniqueFd fd_;
};

}  // namespace sorvel
