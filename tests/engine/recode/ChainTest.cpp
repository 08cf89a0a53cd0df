// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "StringSink.h"
#include "TableBuilder.h"
#include "io/ByteSource.h"
#include "recode/ByteMap.h"
#include "recode/ChainMap.h"
#include "recode/Conversion.h"

namespace sorvel {
namespace {

using Chain = std::vector<const SubstitutionTable*>;

using Pairs = std::vector<std::pair<unsigned char, unsigned char>>;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Tables of the shapes that matter for a chain: 1:1, expanding, and ones that
// write byte 26, which ends the next run's input.
Pairs RandomPairs(std::mt19937& random, int shape) {
  Pairs pairs;
  const int count = shape == 0 ? 256 : 40;
  for (int i = 0; i < count; ++i) {
    const auto source = static_cast<unsigned char>(shape == 0 ? i : random());
    auto target = static_cast<unsigned char>(random());
    if (shape == 0 && target == 26) target = 27;
    pairs.emplace_back(source, target);
    if (shape == 2 && i % 10 == 0) pairs.emplace_back(source, 26);
  }
  return pairs;
}

std::string RandomText(std::mt19937& random, std::size_t size, bool with26) {
  std::string text(size, '\0');
  for (char& c : text) {
    c = static_cast<char>(random());
    if (!with26 && c == 26) c = 'x';
  }
  return text;
}

// A chain is the runs one after another: each table scanned whole over the
// previous output, which ends at its first byte 26.
TEST(Chain, GivesWhatRunningEachTableInTurnGives) {
  std::mt19937 random(15);
  auto first = std::make_unique<SubstitutionTable>();
  auto second = std::make_unique<SubstitutionTable>();
  for (int round = 0; round < 60; ++round) {
    FillTable(*first, RandomPairs(random, round % 3));
    FillTable(*second, RandomPairs(random, (round / 3) % 3));
    const std::string text = RandomText(random, 3000, round % 5 == 0);
    const std::string expected = ScanWholeTable(*second, ScanWholeTable(*first, text));

    ChainMap chain;
    chain.Then(ByteMap(*first));
    chain.Then(ByteMap(*second));
    std::string viaMap;
    chain.Apply(Bytes(text), viaMap);
    EXPECT_EQ(viaMap, expected) << "round " << round;

    MemorySource source(Bytes(text));
    StringSink sink;
    Convert(source, sink, Chain{first.get(), second.get()});
    EXPECT_EQ(sink.text, expected) << "round " << round;
  }
}

TEST(Chain, WithoutTablesCopiesUpToTheFirstByte26) {
  const std::string text = std::string("ab\xe0\r\n", 5) + '\x1a' + "after";
  std::string viaMap;
  ChainMap().Apply(Bytes(text), viaMap);
  EXPECT_EQ(viaMap, text.substr(0, 5));
  MemorySource source(Bytes(text));
  StringSink sink;
  Convert(source, sink, Chain{});
  EXPECT_EQ(sink.text, text.substr(0, 5));
}

// Streamed in blocks of 1 MiB, a byte 26 that the first table writes late in
// the input still ends the second run there, and not before.
TEST(Chain, StreamsLongInputsAcrossBlocks) {
  auto first = std::make_unique<SubstitutionTable>();
  auto second = std::make_unique<SubstitutionTable>();
  FillTable(*first, {{'a', 'b'}, {'a', 'c'}, {'#', 26}});
  FillTable(*second, {{'b', 'x'}, {'c', 'y'}, {'c', 'z'}, {'y', 'w'}});
  std::string text(3u << 20, 'a');
  text[(5u << 19) + 7] = '#';
  MemorySource source(Bytes(text));
  StringSink sink;
  Convert(source, sink, Chain{first.get(), second.get()});
  std::string expected;
  for (std::size_t i = 0; i < (5u << 19) + 7; ++i) expected += "xyz";
  EXPECT_EQ(sink.text, expected);
}

// Chains are told apart by what they do to every byte, whatever their tables.
TEST(Chain, EqualWhenEveryByteFaresTheSame) {
  auto swap = std::make_unique<SubstitutionTable>();
  FillTable(*swap, {{'a', 'b'}, {'b', 'a'}});
  auto other = std::make_unique<SubstitutionTable>();
  FillTable(*other, {{'a', 'c'}});
  ChainMap twice;
  twice.Then(ByteMap(*swap));
  twice.Then(ByteMap(*swap));
  EXPECT_TRUE(twice == ChainMap());
  ChainMap once;
  once.Then(ByteMap(*other));
  EXPECT_FALSE(once == ChainMap());
}

}  // namespace
}  // namespace sorvel
