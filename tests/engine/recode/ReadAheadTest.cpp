// SPDX-License-Identifier: GPL-3.0-or-later
// Reading ahead on a second thread: the same output, the same offset of the
// byte 26, and a read's failure where it happens, as reading in turn.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <system_error>
#include <thread>

#include "Privileges.h"
#include "StringSink.h"
#include "TableBuilder.h"
#include "TempDir.h"
#include "io/Descriptor.h"
#include "io/Failure.h"
#include "recode/Conversion.h"
#include "recode/ReadAhead.h"

namespace sorvel {
namespace {

// Gives the text in blocks of uneven size, as a pipe may, and fails with
// EIO in place of block `failAt` (none: never).
class UnevenSource : public ByteSource {
 public:
  UnevenSource(const std::string& text, std::size_t failAt) : text_(text), failAt_(failAt) {}
  std::size_t reads() const { return reads_; }
  std::size_t Read(std::span<std::uint8_t> dst) override {
    if (reads_++ == failAt_) throw IoError::FromErrno(EIO);
    const std::size_t n =
        std::min({dst.size(), text_.size() - at_, 1 + (reads_ * 389'999) % dst.size()});
    std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(at_), n, dst.begin());
    at_ += n;
    return n;
  }

 private:
  const std::string& text_;
  std::size_t failAt_;
  std::size_t reads_ = 0;
  std::size_t at_ = 0;
};

struct ReadAheadCase {
  const char* name;
  std::size_t endAt;   // the byte 26; npos: none
  std::size_t failAt;  // the read that fails; npos: none
  std::vector<std::pair<unsigned char, unsigned char>> pairs;
};

void PrintTo(const ReadAheadCase& c, std::ostream* os) { *os << c.name; }

class ReadAheadCases : public testing::TestWithParam<ReadAheadCase> {};

// Each case runs once reading in turn and once reading ahead: the sink
// receives the same bytes, and the result or the failure is the same.
TEST_P(ReadAheadCases, GivesWhatReadingInTurnGives) {
  const ReadAheadCase& c = GetParam();
  std::mt19937 random(5);
  std::string text(5 * (1 << 20) + 321, '\0');
  for (char& ch : text) ch = static_cast<char>(random() % 250 + 27);
  if (c.endAt != std::string::npos) text[c.endAt] = '\x1a';
  auto table = std::make_unique<SubstitutionTable>();
  FillTable(*table, c.pairs);
  const SubstitutionTable* chain[] = {table.get()};
  struct Outcome {
    std::string written;
    std::optional<std::uint64_t> cut;
    int failure = 0;
  };
  auto convert = [&](ReadAheadUse use) {
    UnevenSource source(text, c.failAt);
    StringSink sink;
    Outcome outcome;
    try {
      outcome.cut = Convert(source, sink, chain, use);
    } catch (const IoError& e) {
      outcome.failure = e.code();
    }
    outcome.written = sink.text;
    return outcome;
  };
  const Outcome inTurn = convert(ReadAheadUse::kNever);
  const Outcome ahead = convert(ReadAheadUse::kAlways);
  EXPECT_EQ(ahead.failure, inTurn.failure);
  EXPECT_EQ(ahead.cut, inTurn.cut);
  EXPECT_EQ(ahead.written.size(), inTurn.written.size());
  EXPECT_TRUE(ahead.written == inTurn.written);
  if (c.failAt == std::string::npos) {
    EXPECT_EQ(inTurn.written, ScanWholeTable(*table, text));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAheadCases,
    testing::Values(
        ReadAheadCase{"OneToOneToTheEnd", std::string::npos, std::string::npos, {{0xe1, 0xc1}}},
        ReadAheadCase{"ExpandingToTheEnd",
                      std::string::npos,
                      std::string::npos,
                      {{0x41, 'a'}, {0x41, 'b'}, {0x42, 'c'}}},
        ReadAheadCase{
            "EndInTheFourthMebibyte", 3 * (1 << 20) + 17, std::string::npos, {{0xe1, 0xc1}}},
        ReadAheadCase{"EndAtTheFirstByte", 0, std::string::npos, {{0xe1, 'x'}, {0xe1, 'y'}}},
        ReadAheadCase{"FailureOfTheFirstRead", std::string::npos, 0, {{0xe1, 0xc1}}},
        ReadAheadCase{"FailureAfterSomeBlocks", std::string::npos, 4, {{0xe1, 'x'}, {0xe1, 'y'}}},
        // The failing read comes after the byte 26: reading in turn never
        // makes it, and reading ahead must not report it.
        ReadAheadCase{"FailureAfterTheEnd", 100, 3, {{0xe1, 0xc1}}}),
    [](const testing::TestParamInfo<ReadAheadCase>& info) { return info.param.name; });

TEST(ReadAhead, GivesTheEndAndAFailureAgainOnEveryLaterCall) {
  const std::string text(3000, 'a');
  UnevenSource ending(text, std::string::npos);
  ReadAhead blocks(ending, 1024);
  std::size_t total = 0;
  for (std::span<std::uint8_t> b = blocks.Next(); !b.empty(); b = blocks.Next()) total += b.size();
  EXPECT_EQ(total, text.size());
  EXPECT_TRUE(blocks.Next().empty());

  UnevenSource failing(text, 1);
  ReadAhead failed(failing, 1024);
  EXPECT_FALSE(failed.Next().empty());
  EXPECT_THROW(failed.Next(), IoError);
  EXPECT_THROW(failed.Next(), IoError);
}

// The thread reads one block ahead of the caller, no more, and stops when
// the caller does.
TEST(ReadAhead, ReadsOneBlockAheadAndStopsWithTheCaller) {
  const std::string text(1 << 20, 'a');
  UnevenSource source(text, std::string::npos);
  {
    ReadAhead blocks(source, 4096);
    EXPECT_FALSE(blocks.Next().empty());
  }
  EXPECT_LE(source.reads(), 2u);
}

// Where no thread can be started (a user at the limit of its processes), the
// conversion reads in turn and gives the same output.
TEST(ReadAhead, WithoutAThreadTheConversionReadsInTurn) {
  const std::string text(3 << 20, 'a');
  auto table = std::make_unique<SubstitutionTable>();
  FillTable(*table, {{'a', 'b'}});
  const SubstitutionTable* chain[] = {table.get()};
  const std::string result = AsUser(kNobody, kNogroup, [&]() -> std::string {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) return "setrlimit failed";
    try {
      std::thread probe([] {});
      probe.join();
      return "a thread started under RLIMIT_NPROC 0";
    } catch (const std::system_error&) {
    }
    MemorySource source({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    StringSink sink;
    Convert(source, sink, chain, ReadAheadUse::kAlways);
    return sink.text == std::string(text.size(), 'b') ? "same" : "different output";
  });
  EXPECT_EQ(result, "same");
}

// Only a regular file lets its rest be read ahead; a pipe never does.
TEST(ReadAheadAllowance, IsWhatIsLeftOfARegularFileAndNothingOfAPipe) {
  TempDir dir;
  WriteFileBytes("f", std::string(10000, 'x'));
  const UniqueFd file = OpenFile("f", O_RDONLY);
  FdSource source(file.get());
  EXPECT_EQ(source.ReadAheadAllowance(), 10000u);
  ASSERT_EQ(lseek(file.get(), 9000, SEEK_SET), 9000);
  EXPECT_EQ(source.ReadAheadAllowance(), 1000u);
  ASSERT_EQ(lseek(file.get(), 12000, SEEK_SET), 12000);  // past the end
  EXPECT_EQ(source.ReadAheadAllowance(), 0u);

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const UniqueFd reader(pipe[0]), writer(pipe[1]);
  ASSERT_EQ(write(writer.get(), "abc", 3), 3);
  EXPECT_EQ(FdSource(reader.get()).ReadAheadAllowance(), 0u);
}

}  // namespace
}  // namespace sorvel
