// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "io/ByteSource.h"
#include "io/Failure.h"
#include "table/TableLoader.h"

namespace sorvel {
namespace {

using namespace std::string_literals;
using Pairs = std::vector<std::pair<char, char>>;

// The file is a std::string so that it can hold zero bytes. A case that fails still states the
// count, entries and display that the load must leave behind.
struct LoadCase {
  const char* name;
  std::string file;
  std::int32_t count;
  Pairs entries;
  std::string display;
  std::string failure;  // empty: the load succeeds
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The table and display are returned next to the failure text, so tests can also check what a
// failed load left in them.
struct Loaded {
  SubstitutionTable table;
  std::string display;
  std::string failure;
};

Loaded Load(const std::string& bytes) {
  Loaded result;
  // The length is passed along with the pointer, so zero bytes in the file do not end it early.
  MemorySource source({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  try {
    LoadSubstitutionTable(source, result.table, result.display);
  } catch (const Failure& failure) {
    result.failure = failure.what();
  }
  return result;
}

// Entries are numbered from 1, so slot 0 is skipped. A negative count such as -5 yields an empty
// list. The casts to char let bytes above 127 compare equal to char literals.
Pairs EntriesOf(const SubstitutionTable& table) {
  Pairs pairs;
  for (std::int32_t i = 1; i <= table.StoredEntries(); ++i) {
    pairs.emplace_back(static_cast<char>(table.SourceChars[i]),
                       static_cast<char>(table.TargetChars[i]));
  }
  return pairs;
}

// Byte 26 as a string, for the display of entries that the file has no bytes left for; both halves
// of such an entry read as 26.
const std::string Z(1, '\x1a');

class TableLoaderCases : public testing::TestWithParam<LoadCase> {};

// The display starts with one blank and adds source, dash, target and blank for each entry, so two
// entries give " a-b c-d ". Each entry's text stops at a zero byte: a zero source drops the whole
// entry, while a zero target leaves "a-" without its blank.
TEST_P(TableLoaderCases, ReadsTheFileAsTheFormatSays) {
  const LoadCase& c = GetParam();
  const Loaded loaded = Load(c.file);
  EXPECT_EQ(loaded.failure, c.failure);
  EXPECT_EQ(loaded.table.EntryCount, c.count);
  EXPECT_EQ(EntriesOf(loaded.table), c.entries);
  EXPECT_EQ(loaded.display, c.display);
}

// Only CR, with an LF directly after it, ends a line. In "2\nab\ncd\r\nef" the lone LFs do not, so
// ab and cd go with the rest of the count's line and ef is the first entry. In
// ShortLineTakesItsLineEnd the CR becomes the target of a, and the skip to the next line end then
// swallows cd. The count token holds at most 32 bytes, so 32 zeros and a 1 read as 0. $FFFFFFFF is
// taken as a 32-bit pattern, giving -1, while nine hex digits are refused even for the value 1.
INSTANTIATE_TEST_SUITE_P(
    Format, TableLoaderCases,
    testing::Values(
        LoadCase{"TwoEntries", "2\r\nab\r\ncd\r\n", 2, {{'a', 'b'}, {'c', 'd'}}, " a-b c-d ", ""},
        LoadCase{"EmptyFile", "", 0, {}, " ", ""},
        LoadCase{"BlanksAndLineEndsOnly", " \t\r\n\r\n  \x01", 0, {}, " ", ""},
        LoadCase{"ZeroCount", "0\r\nab\r\n", 0, {}, " ", ""},
        LoadCase{"NegativeCount", "-5\r\nab\r\n", -5, {}, " ", ""},
        LoadCase{"BlankLinesBeforeCount", "\r\n\r\n  1\r\nab\r\n", 1, {{'a', 'b'}}, " a-b ", ""},
        LoadCase{
            "HexWithZeroX", "0x2\r\nab\r\ncd\r\n", 2, {{'a', 'b'}, {'c', 'd'}}, " a-b c-d ", ""},
        LoadCase{
            "HexWithDollar", "$2\r\nab\r\ncd\r\n", 2, {{'a', 'b'}, {'c', 'd'}}, " a-b c-d ", ""},
        LoadCase{"HexPatternIsSigned", "$FFFFFFFF\r\nab\r\n", -1, {}, " ", ""},
        LoadCase{
            "CountWithCommentAfterIt", "1 pairs follow\r\nab\r\n", 1, {{'a', 'b'}}, " a-b ", ""},
        LoadCase{"CountLargerThanLines",
                 "3\r\nab\r\n",
                 3,
                 {{'a', 'b'}, {'\x1a', '\x1a'}, {'\x1a', '\x1a'}},
                 " a-b " + Z + "-" + Z + " " + Z + "-" + Z + " ",
                 ""},
        LoadCase{"ShortLineTakesItsLineEnd",
                 "2\r\na\r\ncd\r\nef\r\n",
                 2,
                 {{'a', '\r'}, {'e', 'f'}},
                 " a-\r e-f ",
                 ""},
        LoadCase{"SpaceIsARawByte", "1\r\n x\r\n", 1, {{' ', 'x'}}, "  -x ", ""},
        LoadCase{"CommentAfterPair", "1\r\nab KOI8 to 1251\r\n", 1, {{'a', 'b'}}, " a-b ", ""},
        LoadCase{"DuplicatesKeptInOrder",
                 "2\r\nab\r\nac\r\n",
                 2,
                 {{'a', 'b'}, {'a', 'c'}},
                 " a-b a-c ",
                 ""},
        LoadCase{"LoneLfIsAnOrdinaryByte",
                 "2\nab\ncd\r\nef\r\n",
                 2,
                 {{'e', 'f'}, {'\x1a', '\x1a'}},
                 " e-f " + Z + "-" + Z + " ",
                 ""},
        LoadCase{"CrOnlyLineEnds", "2\rab\rcd\r", 2, {{'a', 'b'}, {'c', 'd'}}, " a-b c-d ", ""},
        LoadCase{"ByteTwentySixEndsTheContent",
                 "2\r\nab\r\n\x1a"
                 "cd\r\n",
                 2,
                 {{'a', 'b'}, {'\x1a', '\x1a'}},
                 " a-b " + Z + "-" + Z + " ",
                 ""},
        LoadCase{"ByteTwentySixBeforeTheCount",
                 "\x1a"
                 "2\r\nab\r\n",
                 0,
                 {},
                 " ",
                 ""},
        LoadCase{"ByteZeroSourceShortensTheDisplay",
                 "3\r\nab\r\n\0c\r\nde\r\n"s,
                 3,
                 {{'a', 'b'}, {'\0', 'c'}, {'d', 'e'}},
                 " a-b d-e ",
                 ""},
        LoadCase{
            "ByteZeroTarget", "2\r\na\0\r\nde\r\n"s, 2, {{'a', '\0'}, {'d', 'e'}}, " a-d-e ", ""},
        LoadCase{"InvalidCount", "abc\r\nab\r\n", 0, {}, "", "Invalid numeric input"},
        LoadCase{"SignWithoutDigits", "+\r\nab\r\n", 0, {}, "", "Invalid numeric input"},
        LoadCase{"DecimalOutOfRange", "2147483648\r\n", 0, {}, "", "Invalid numeric input"},
        LoadCase{"NineHexDigits", "$000000001\r\n", 0, {}, "", "Invalid numeric input"},
        LoadCase{"HexPrefixOnly", "0x\r\n", 0, {}, "", "Invalid numeric input"},
        LoadCase{"TokenCutAtThirtyTwoBytes", std::string(32, '0') + "1\r\nab\r\n", 0, {}, " ", ""},
        LoadCase{"SmallestCount",
                 "-2147483648\r\n",
                 std::numeric_limits<std::int32_t>::min(),
                 {},
                 " ",
                 ""}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// Even cut to 32 nines the number is far beyond 32 bits, so the count is invalid. The empty
// display tells this apart from a count of zero, which succeeds and shows one blank.
TEST(TableLoader, InvalidCountSkipsTheRestOfItsLineFirst) {
  // A count of 33 bytes: the first 32 form the token, the rest of the line goes.
  const Loaded loaded = Load(std::string(33, '9') + "\r\nab\r\n");
  EXPECT_EQ(loaded.failure, "Invalid numeric input");
  EXPECT_EQ(loaded.table.EntryCount, 0);
  EXPECT_EQ(loaded.display, "");
}

// The count is cut to kTableCapacity, but the failure text names the number that the file asked
// for. The entries are still filled: the first comes from the file, and the last holds 26 because
// the content has run out.
TEST(TableLoader, CountAboveCapacityStaysInsideTheArraysAndSaysSo) {
  const auto started = std::chrono::steady_clock::now();
  const Loaded loaded = Load("2147483647\r\nab\r\n");
  EXPECT_EQ(loaded.failure, TableOverCapacityText(2147483647));
  EXPECT_EQ(loaded.table.EntryCount, kTableCapacity);
  EXPECT_EQ(loaded.table.SourceChars[1], 'a');
  EXPECT_EQ(loaded.table.SourceChars[kTableCapacity], 26);
  // One leading blank and four bytes for each entry up to the capacity, none of them for the
  // entries above it.
  EXPECT_EQ(loaded.display.size(), 1 + 4 * static_cast<std::size_t>(kTableCapacity));
  // The bound catches a loop that runs through all 2147483647 requested entries instead of
  // stopping at the capacity.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(TableLoader, ReadsAFileAndReportsAMissingOne) {
  TempDir dir;
  WriteFileBytes("tab.txt", "1\r\n\xc1\xe1\r\n");
  SubstitutionTable table;
  std::string display;
  LoadSubstitutionTableFile("tab.txt", table, display);
  EXPECT_EQ(table.EntryCount, 1);
  EXPECT_EQ(display, " \xc1-\xe1 ");

  try {
    // The table and display still hold the first load's entry here, so the checks below show that
    // a failed open clears both and leaves no old data.
    LoadSubstitutionTableFile("missing.txt", table, display);
    FAIL() << "a missing table must fail";
  } catch (const IoError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  EXPECT_EQ(table.EntryCount, 0);
  EXPECT_EQ(display, "");
}

// Zeros are blanks to the reader: without a bound this would read for ever.
TEST(TableLoader, EndlessDeviceEndsAtTheBound) {
  TempDir dir;
  // The link gives the endless device the name of an ordinary table file, so the bound has to
  // depend on what the name leads to.
  std::filesystem::create_symlink("/dev/zero", "tab.txt");
  auto table = std::make_unique<SubstitutionTable>();
  std::string display;
  try {
    LoadSubstitutionTableFile("tab.txt", *table, display);
    // FAIL records the failure and returns from the test; it throws nothing that the catch below
    // could take for the expected Failure.
    FAIL() << "an endless table must fail";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "The table file is no regular file and holds more than 256 MiB");
  }
  EXPECT_EQ(table->EntryCount, 0);
}

// The window must not wait for a writer; the tool reads a pipe like cat does.
TEST(TableLoader, PipeIsRefusedOnlyWhereWaitingIsNot) {
  TempDir dir;
  ASSERT_EQ(mkfifo("tab.txt", 0666), 0);
  auto table = std::make_unique<SubstitutionTable>();
  std::string display;
  try {
    // No writer exists yet, so a load that waited in spite of mayWait being false would hang here.
    LoadSubstitutionTableFile("tab.txt", *table, display, /*mayWait=*/false);
    FAIL() << "a pipe must be refused";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "Invalid filename");
  }
  // The writer needs its own thread: opening either end of a pipe blocks until the other end is
  // opened, so writing and then loading on one thread would never finish.
  std::thread writer([] { WriteFileBytes("tab.txt", "1\r\nab\r\n"); });
  // Without the last argument the load may wait, and the same pipe that was refused above is now
  // read to its end.
  LoadSubstitutionTableFile("tab.txt", *table, display);
  writer.join();
  EXPECT_EQ(table->EntryCount, 1);
  EXPECT_EQ(display, " a-b ");
}

// The table is made by a function and not given as bytes, because some cases need a folder or a
// mode in place of content.
struct FileFaultCase {
  const char* name;
  std::function<void()> makeTable;  // writes "tab.txt" in the current folder
  std::string failure;
};
void PrintTo(const FileFaultCase& c, std::ostream* os) { *os << c.name; }

class TableFileFaults : public testing::TestWithParam<FileFaultCase> {};

TEST_P(TableFileFaults, ReportedQuicklyWithTheTableInBounds) {
  TempDir dir;
  // This must come after the TempDir, since the function writes into the current folder.
  GetParam().makeTable();
  auto table = std::make_unique<SubstitutionTable>();
  std::string display;
  std::string failure;
  // The clock starts once the file exists, so writing ten megabytes does not count against the
  // limit.
  const auto started = std::chrono::steady_clock::now();
  try {
    LoadSubstitutionTableFile("tab.txt", *table, display);
  } catch (const Failure& f) {
    failure = f.what();
  }
  EXPECT_EQ(failure, GetParam().failure);
  // Only the upper bound matters here, because the cases end with different counts; this one has
  // to hold after each failure.
  EXPECT_LE(table->EntryCount, kTableCapacity);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// The failures come from different stages. Unreadable and Folder stop at the file itself, the next
// two at the count, and CountFarAboveCapacity only after its count was read, as 2000000000 still
// fits in 32 bits. The ten megabytes of sevens form a single line, of which 32 bytes make the
// token and the rest has to be skipped quickly. Unreadable needs an ordinary user, as root can
// read a file of mode 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, TableFileFaults,
    testing::Values(FileFaultCase{"Unreadable",
                                  [] {
                                    WriteFileBytes("tab.txt", "1\r\nab\r\n");
                                    chmod("tab.txt", 0);
                                  },
                                  "File access denied"},
                    FileFaultCase{"Folder", [] { std::filesystem::create_directory("tab.txt"); },
                                  "Invalid filename"},
                    FileFaultCase{"BinaryGarbage",
                                  [] {
                                    std::string bytes(4096, '\0');
                                    // As 131 is odd, each run of 256 bytes holds every byte value
                                    // once, starting with 7, 138 and 13. Zero, CR and 26 are
                                    // therefore among them. The two bytes put in front are neither
                                    // blanks nor digits, so the count is already invalid there.
                                    for (std::size_t i = 0; i < bytes.size(); ++i)
                                      bytes[i] = char(i * 131 + 7);
                                    WriteFileBytes("tab.txt", "\xff\xfe" + bytes);
                                  },
                                  "Invalid numeric input"},
                    FileFaultCase{"TenMegabytesOfDigits",
                                  [] { WriteFileBytes("tab.txt", std::string(10 << 20, '7')); },
                                  "Invalid numeric input"},
                    FileFaultCase{"CountFarAboveCapacity",
                                  [] { WriteFileBytes("tab.txt", "2000000000\r\nab\r\n"); },
                                  TableOverCapacityText(2000000000)}),
    [](const testing::TestParamInfo<FileFaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sorvel
