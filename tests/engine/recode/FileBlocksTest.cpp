// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file's blocks read, mapped and written on several threads give the
// bytes, the byte-26 offset and the failure of reading it in turn.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <stdexcept>
#include <string>

#include "StringSink.h"
#include "TableBuilder.h"
#include "TempDir.h"
#include "io/ByteSource.h"
#include "io/Descriptor.h"
#include "recode/ByteMap.h"
#include "recode/Conversion.h"
#include "recode/FileBlocks.h"

namespace sorvel {
namespace {

constexpr std::size_t kB = kFileBlock;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The tables the blocks are tried with: a copy, every byte but 26 swapped
// for another one, and expansions of each kind the kernels take.
enum class Shape { kCopy, kScramble, kPairs, kUpToThree, kSixteen };

SubstitutionTable TableOf(Shape shape) {
  std::vector<std::pair<unsigned char, unsigned char>> pairs;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    switch (shape) {
      case Shape::kCopy:
        break;
      case Shape::kScramble:
        if (b != 26) pairs.emplace_back(b, b == 25 ? 27 : b == 27 ? 25 : 255 - b);
        break;
      case Shape::kPairs:
        if (b >= 0x80) pairs.insert(pairs.end(), {{byte, 0xD0}, {byte, 255 - b}});
        break;
      case Shape::kUpToThree:
        if (b >= 0x80) pairs.insert(pairs.end(), {{byte, 0xE2}, {byte, b ^ 0x55}});
        if (b >= 0xC0) pairs.emplace_back(byte, 0x80 + b % 64);
        break;
      case Shape::kSixteen:
        if (b == 'A') {
          for (int i = 0; i < 16; ++i) pairs.emplace_back(byte, 'a' + i);
        }
        break;
    }
  }
  SubstitutionTable table;
  FillTable(table, pairs);
  return table;
}

std::string TextOf(std::size_t size, std::initializer_list<std::size_t> ends) {
  std::mt19937 random(static_cast<unsigned>(size));
  std::string text(size, '\0');
  for (char& c : text) {
    c = static_cast<char>(random() % 256);
    if (c == '\x1a') c = 'x';
  }
  for (const std::size_t at : ends) text[at] = '\x1a';
  return text;
}

// A file read by offset where it allows it, as the tool's inputs are.
class FileRest : public ByteSource {
 public:
  explicit FileRest(const std::string& path) : fd_(OpenFile(path, O_RDONLY)) {}
  std::size_t Read(std::span<std::uint8_t> dst) override { return ReadSome(fd_.get(), dst); }
  std::optional<RegularRest> RestAsRegularFile() override {
    const off_t at = ::lseek(fd_.get(), 0, SEEK_CUR);
    const auto size = static_cast<std::uint64_t>(StatOf(fd_.get()).st_size - at);
    return RegularRest{fd_.get(), static_cast<std::uint64_t>(at), size};
  }
  void TookByOffset(std::uint64_t read, int error) override {
    took = read;
    ::lseek(fd_.get(), static_cast<off_t>(read), SEEK_CUR);
    failed = error;
  }
  int fd() const { return fd_.get(); }
  std::uint64_t took = ~std::uint64_t{0};
  int failed = -1;

 private:
  UniqueFd fd_;
};

struct BlocksCase {
  std::size_t size;
  std::vector<std::size_t> ends;  // where bytes 26 lie
};

class FileBlocks : public testing::TestWithParam<BlocksCase> {};

TEST_P(FileBlocks, SameBytesAndCutAsReadingInTurnOnAnyNumberOfThreads) {
  TempDir dir;
  const BlocksCase& c = GetParam();
  std::string text = TextOf(c.size, {});
  for (const std::size_t at : c.ends) text[at] = '\x1a';
  WriteFileBytes("in", text);
  for (const Shape shape :
       {Shape::kCopy, Shape::kScramble, Shape::kPairs, Shape::kUpToThree, Shape::kSixteen}) {
    const SubstitutionTable table = TableOf(shape);
    const ByteMap map(table);
    const SubstitutionTable* chain[] = {&table};
    MemorySource memory(Bytes(text));
    StringSink inTurn;
    const std::optional<std::uint64_t> cut = Convert(memory, inTurn, chain);
    // Where reading in turn, 1 MiB a read, leaves the file.
    const std::uint64_t readInTurn =
        cut ? std::min<std::uint64_t>(c.size, (*cut / kB + 1) * kB) : c.size;
    for (const unsigned threads : {1u, 2u, 3u, 5u, 8u}) {
      SCOPED_TRACE(testing::Message()
                   << "table " << static_cast<int>(shape) << ", " << threads << " threads");
      FileRest file("in");
      StringSink out;
      const FileBlocksResult got = ConvertFileBlocks(*file.RestAsRegularFile(), map, out, threads);
      ASSERT_TRUE(got.started);
      EXPECT_TRUE(out.text == inTurn.text)
          << out.text.size() << " bytes, not " << inTurn.text.size();
      EXPECT_EQ(got.cut, cut);
      EXPECT_EQ(got.read, readInTurn);
      EXPECT_EQ(got.error, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileBlocks,
                         testing::Values(BlocksCase{0, {}}, BlocksCase{1, {}},
                                         BlocksCase{kB - 1, {}}, BlocksCase{kB, {}},
                                         BlocksCase{kB + 1, {}}, BlocksCase{5 * kB + 17, {}},
                                         BlocksCase{6 * kB, {}}, BlocksCase{1, {0}},
                                         BlocksCase{3 * kB, {0}}, BlocksCase{3 * kB, {kB - 1}},
                                         BlocksCase{3 * kB, {kB}},
                                         BlocksCase{3 * kB, {kB + 65536 + 3}},
                                         BlocksCase{5 * kB + 9, {2 * kB + 7, 4 * kB}},
                                         BlocksCase{5 * kB + 9, {5 * kB + 8}}));

// Convert takes the file's blocks by offset from where its descriptor stands,
// and the descriptor ends where reading in turn would have left it.
TEST(FileBlocksConversion, StartsAtTheOffsetAndLeavesTheDescriptorAsReadingInTurn) {
  TempDir dir;
  constexpr std::size_t kSize = 20 * kB + 333;
  constexpr std::size_t kStart = 12345;
  const std::string text = TextOf(kSize, {kStart + 18 * kB + 5});
  WriteFileBytes("in", text);
  FileRest file("in");
  ASSERT_EQ(::lseek(file.fd(), kStart, SEEK_SET), static_cast<off_t>(kStart));
  StringSink out;
  const std::optional<std::uint64_t> cut = Convert(file, out, {});
  EXPECT_EQ(cut, std::optional<std::uint64_t>(18 * kB + 5));
  EXPECT_TRUE(out.text == text.substr(kStart, 18 * kB + 5));
  EXPECT_EQ(file.took, 19 * kB);
  EXPECT_EQ(::lseek(file.fd(), 0, SEEK_CUR), static_cast<off_t>(kStart + 19 * kB));
}

// A descriptor that cannot be read by offset: the first block's read fails,
// nothing is written and the reason comes back.
TEST(FileBlocksFailure, AReadThatFailsEndsTheRunBeforeItsBlock) {
  TempDir dir;
  const SubstitutionTable table;
  const ByteMap map(table);
  for (const unsigned threads : {1u, 2u, 7u}) {
    const UniqueFd folder = OpenFile(".", O_RDONLY | O_DIRECTORY);
    StringSink out;
    const FileBlocksResult got = ConvertFileBlocks({folder.get(), 0, 8 * kB}, map, out, threads);
    EXPECT_TRUE(got.started);
    EXPECT_EQ(got.error, EISDIR);
    EXPECT_EQ(got.read, 0u);
    EXPECT_TRUE(out.text.empty());
  }
}

class FailingSink : public ByteSink {
 public:
  void Write(std::span<const std::uint8_t> bytes) override {
    if (++writes == 3) throw std::runtime_error("full");
    written += bytes.size();
  }
  int writes = 0;
  std::size_t written = 0;
};

// What the output throws comes out of the run once every thread has stopped.
TEST(FileBlocksFailure, AWriteThatThrowsStopsTheRunAndComesOut) {
  TempDir dir;
  WriteFileBytes("in", TextOf(9 * kB, {}));
  const SubstitutionTable table;
  const ByteMap map(table);
  for (const unsigned threads : {1u, 3u, 6u}) {
    FileRest file("in");
    FailingSink out;
    EXPECT_THROW(ConvertFileBlocks(*file.RestAsRegularFile(), map, out, threads),
                 std::runtime_error);
    EXPECT_EQ(out.writes, 3);
    EXPECT_EQ(out.written, 2 * FileBlockSize(map, threads + 1));
  }
}

}  // namespace
}  // namespace sorvel
