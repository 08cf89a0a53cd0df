// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "files/PipeSize.h"

namespace sorvel {
namespace {

// The size is set through one end and read through the other, since both share one kernel buffer.
TEST(EnlargePipe, GivesBothEndsOfAPipeTheAskedBuffer) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Without a smaller size to start from, the check after the call would prove nothing.
  ASSERT_LT(::fcntl(ends[0], F_GETPIPE_SZ), 1 << 20);
  EnlargePipe(ends[1]);
  EXPECT_EQ(::fcntl(ends[0], F_GETPIPE_SZ), 1 << 20);
  EnlargePipe(ends[0], 1 << 16);  // never made smaller
  EXPECT_EQ(::fcntl(ends[1], F_GETPIPE_SZ), 1 << 20);
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(EnlargePipe, LeavesOtherFilesAlone) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EnlargePipe(::fileno(file));
  EXPECT_EQ(::fcntl(::fileno(file), F_GETPIPE_SZ), -1);  // still no pipe, and still open
  // fputs may only fill the stdio buffer; fflush makes the write reach the descriptor.
  EXPECT_TRUE(std::fputs("x", file) >= 0 && std::fflush(file) == 0);
  std::fclose(file);
}

}  // namespace
}  // namespace sorvel
