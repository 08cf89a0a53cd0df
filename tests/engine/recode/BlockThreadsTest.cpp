// SPDX-License-Identifier: GPL-3.0-or-later
// How many threads take a file's blocks: by the kernel, by whether the table
// expands, by the cores, and by where the bytes go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TableBuilder.h"
#include "TempDir.h"
#include "files/FileReplacement.h"
#include "io/Descriptor.h"
#include "recode/ByteMap.h"
#include "recode/FileBlocks.h"

namespace sorvel {
namespace {

// Byte 'A' gives `targets` bytes; 1: a 1:1 table.
SubstitutionTable TableGiving(int targets) {
  std::vector<std::pair<unsigned char, unsigned char>> pairs;
  for (int i = 0; i < targets; ++i) pairs.emplace_back('A', 'a' + i);
  SubstitutionTable table;
  FillTable(table, pairs);
  return table;
}

struct ThreadsCase {
  unsigned kernelThreads;  // the kernel's own count for a 1:1 map
  int targets;             // the most bytes one byte gives
  unsigned cores;
  unsigned toFile, toDevice;
};

class BlockThreads : public testing::TestWithParam<ThreadsCase> {};

TEST_P(BlockThreads, ByKernelTableCoresAndOutput) {
  const ThreadsCase& c = GetParam();
  MapKernel kernel = AllMapKernels().front();
  kernel.blockThreads = c.kernelThreads;
  const SubstitutionTable table = TableGiving(c.targets);
  const ByteMap map(table, kernel);
  EXPECT_EQ(FileBlockThreads(map, false, c.cores), c.toFile);
  EXPECT_EQ(FileBlockThreads(map, true, c.cores), c.toDevice);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockThreads,
    testing::Values(
        // The kernel's count, one more where bytes expand; to a device two more.
        ThreadsCase{2, 1, 15, 2, 4}, ThreadsCase{2, 2, 15, 3, 5}, ThreadsCase{1, 1, 15, 1, 3},
        ThreadsCase{1, 3, 15, 2, 4}, ThreadsCase{3, 16, 64, 4, 6},
        // Past 16 bytes for one the blocks no longer pay.
        ThreadsCase{2, 17, 15, 0, 0},
        // One core takes no thread; to a file at most all cores but the
        // caller's, to a device at most half of them, never fewer than to a file.
        ThreadsCase{2, 2, 1, 0, 0}, ThreadsCase{2, 1, 2, 1, 1}, ThreadsCase{3, 2, 4, 3, 3},
        ThreadsCase{2, 1, 8, 2, 4}, ThreadsCase{2, 2, 8, 3, 4}));

TEST(SinkKind, OnlyACharacterDeviceSaysSo) {
  TempDir dir;
  const UniqueFd null = OpenFile("/dev/null", O_WRONLY);
  const UniqueFd file = OpenFile("out", O_WRONLY | O_CREAT, 0600);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const UniqueFd reader(pipe[0]), writer(pipe[1]);
  EXPECT_TRUE(FdSink(null.get()).ToCharacterDevice());
  EXPECT_FALSE(FdSink(file.get()).ToCharacterDevice());
  EXPECT_FALSE(FdSink(writer.get()).ToCharacterDevice());
  EXPECT_FALSE(FdSink(-1).ToCharacterDevice());

  const WriteRules rules{.syncToDisk = false, .mayWriteToPipeSocketOrBlockDevice = true};
  FileReplacement toNull("/dev/null", rules);
  EXPECT_TRUE(toNull.ToCharacterDevice());
  FileReplacement toFile("new", rules);
  EXPECT_FALSE(toFile.ToCharacterDevice());
  FileReplacement overFile("out", rules);
  EXPECT_FALSE(overFile.ToCharacterDevice());
}

}  // namespace
}  // namespace sorvel
