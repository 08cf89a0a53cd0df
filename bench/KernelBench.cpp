// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "CycleCounter.h"
#include "DiscardingSink.h"
#include "io/ByteSource.h"
#include "io/PageBuffer.h"
#include "kernels/MapKernel.h"
#include "recode/ByteMap.h"
#include "recode/StreamMapper.h"
#include "table/TableLoader.h"
#include "table/TableTextReader.h"

namespace sorvel {
namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed = 1) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) {
    b = static_cast<std::uint8_t>(random());
    if (b == 26) b = 27;
  }
  return bytes;
}

// Bytes from `first` on permuted at random, the ones below kept: 0 gives a
// permutation of all 256 bytes, 128 the shape of every ready-made table.
std::array<std::uint8_t, 256> PermutedFrom(int first) {
  std::array<std::uint8_t, 256> lut{};
  std::iota(lut.begin(), lut.end(), 0);
  std::shuffle(lut.begin() + first, lut.end(), std::mt19937(9));
  return lut;
}

std::unique_ptr<SubstitutionTable> ReadyTable(const std::string& name) {
  auto table = std::make_unique<SubstitutionTable>();
  std::string display;
  LoadSubstitutionTableFile(std::string(SORVEL_EXAMPLES) + "/tables/" + name + ".txt", *table,
                            display);
  return table;
}

// A 1:1 ready-made table as a lookup table: each byte's one target.
std::array<std::uint8_t, 256> ReadyLut(const std::string& name) {
  const auto table = ReadyTable(name);
  std::array<std::uint8_t, 256> lut{};
  std::iota(lut.begin(), lut.end(), 0);
  for (std::int32_t i = 1; i <= table->StoredEntries(); ++i) {
    lut[table->SourceChars[i]] = table->TargetChars[i];
  }
  return lut;
}

// The tables the map kernels are timed on.
struct NamedLut {
  const char* name;
  std::array<std::uint8_t, 256> lut;
};
const std::vector<NamedLut>& KernelTables() {
  static const std::vector<NamedLut> tables = {
      {"all_rows", PermutedFrom(0)},
      {"upper_half", PermutedFrom(128)},
      {"koi8-r_to_cp1251", ReadyLut("koi8-r_to_cp1251")},
  };
  return tables;
}

// Input and output on their own pages at the same offset: glibc's copy slows
// down severalfold where the two lie a few bytes apart modulo a page.
struct Buffers {
  explicit Buffers(std::size_t size) : in(size), out(size) {
    const auto random = RandomBytes(size);
    std::copy(random.begin(), random.end(), in.span().begin());
  }
  PageBuffer in, out;
};

const CycleCounter& Cycles() {
  static const CycleCounter counter;
  return counter;
}

// Bytes per second, and per cycle where the counter counts (its name says
// whether core cycles or time stamp ticks: see the context line "cycles").
void SetBytesAndCycles(benchmark::State& state, std::size_t size, std::uint64_t cycles) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  if (!Cycles().counts() || cycles == 0) return;
  state.counters[std::string("bytes_per_") + Cycles().unit()] =
      static_cast<double>(state.iterations() * size) / static_cast<double>(cycles);
}

// Guards the 1:1 kernels, with the search for byte 26 the run does
// (until_26 1) or without: each against memcpy of the same buffers, on a
// table that changes every row, one that changes the upper half, and the
// ready-made KOI8-R table. The table is prepared once, as ByteMap does.
void BM_Kernel(benchmark::State& state, const MapKernel* kernel, const NamedLut* table) {
  if (!kernel->supported()) return state.SkipWithError("not on this processor");
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  Buffers buffers(size);
  MapPlan plan;
  PrepareMap(*kernel, table->lut, plan);
  const bool search = state.range(1) != 0;
  const std::uint64_t start = Cycles().Now();
  for (auto _ : state) {
    if (search) {
      kernel->mapUntil(plan, buffers.in.span().data(), buffers.out.span().data(), size,
                       kEndOfContent);
    } else {
      kernel->map(plan, buffers.in.span().data(), buffers.out.span().data(), size);
    }
    benchmark::DoNotOptimize(buffers.out.span().data());
    benchmark::ClobberMemory();
  }
  SetBytesAndCycles(state, size, Cycles().Now() - start);
}

void BM_Memcpy(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  Buffers buffers(size);
  const std::uint64_t start = Cycles().Now();
  for (auto _ : state) {
    std::memcpy(buffers.out.span().data(), buffers.in.span().data(), size);
    benchmark::DoNotOptimize(buffers.out.span().data());
    benchmark::ClobberMemory();
  }
  SetBytesAndCycles(state, size, Cycles().Now() - start);
}

// Guards the one-to-many path: expanding bytes found by marker and patched.
void BM_OneToMany(benchmark::State& state) {
  const double expandingShare = static_cast<double>(state.range(0)) / 1000.0;
  auto table = std::make_unique<SubstitutionTable>();
  table->EntryCount = 256 + 2;
  for (int b = 0; b < 256; ++b) {
    table->SourceChars[b + 1] = static_cast<std::uint8_t>(b);
    table->TargetChars[b + 1] = static_cast<std::uint8_t>(b == 200 ? 'x' : b);
  }
  table->SourceChars[257] = 200;  // 200 expands to three bytes
  table->TargetChars[257] = 'y';
  table->SourceChars[258] = 200;
  table->TargetChars[258] = 'z';
  std::mt19937 random(3);
  std::vector<std::uint8_t> in = RandomBytes(128 << 10);
  for (auto& b : in) {
    if (b == 200) b = 201;
    if (std::uniform_real_distribution<>(0, 1)(random) < expandingShare) b = 200;
  }
  const std::size_t size = in.size();
  for (auto _ : state) {
    StreamMapper mapper(*table);
    DiscardingSink sink;
    mapper.FeedTo(in, sink);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The definition done literally: every entry of the table for every byte.
void BM_NaiveWholeTableScan(benchmark::State& state) {
  const auto in = RandomBytes(128 << 10);
  std::vector<std::uint8_t> sources(256), targets(256);
  for (int b = 0; b < 256; ++b) {
    sources[b] = static_cast<std::uint8_t>(b);
    targets[b] = static_cast<std::uint8_t>(255 - b);
  }
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (std::uint8_t byte : in) {
      bool found = false;
      for (int i = 0; i < 256; ++i) {
        if (sources[i] == byte) {
          out.push_back(static_cast<char>(targets[i]));
          found = true;
        }
      }
      if (!found) out.push_back(static_cast<char>(byte));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

// Guards the reader at the table's full capacity (and its display text).
void BM_LoadTableAtCapacity(benchmark::State& state) {
  std::string file = std::to_string(kTableCapacity) + "\r\n";
  for (std::int32_t i = 0; i < kTableCapacity; ++i) {
    file += static_cast<char>('a' + i % 26);
    file += static_cast<char>('A' + i % 26);
    file += " comment\r\n";
  }
  auto table = std::make_unique<SubstitutionTable>();
  std::string display;
  for (auto _ : state) {
    MemorySource source({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
    LoadSubstitutionTable(source, *table, display);
    benchmark::DoNotOptimize(display.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void RegisterKernels() {
  for (const MapKernel& kernel : AllMapKernels()) {
    for (const NamedLut& table : KernelTables()) {
      benchmark::RegisterBenchmark(
          (std::string("BM_Kernel/") + kernel.name + "/" + table.name).c_str(), BM_Kernel, &kernel,
          &table)
          ->ArgNames({"bytes", "until_26"})
          ->ArgsProduct({{128 << 10, 64 << 20}, {1, 0}});
    }
  }
}

BENCHMARK(BM_Memcpy)->Arg(128 << 10)->Arg(64 << 20);
BENCHMARK(BM_OneToMany)->Arg(0)->Arg(4)->Arg(500);  // per mille of expanding bytes
BENCHMARK(BM_NaiveWholeTableScan);
BENCHMARK(BM_LoadTableAtCapacity);

}  // namespace
}  // namespace sorvel

int main(int argc, char** argv) {
  sorvel::RegisterKernels();
  benchmark::AddCustomContext("cycles", sorvel::Cycles().description());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
