// SPDX-License-Identifier: GPL-3.0-or-later
// Guards the paths of tables that expand bytes, through ByteMap as a run
// takes them: KOI8-R to UTF-8 on Russian text (every letter two bytes, the
// box-drawing bytes three), and a table that gives two bytes for each capital
// letter, at shares from none to half of the bytes.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "io/PageBuffer.h"
#include "kernels/MapKernel.h"
#include "recode/ByteMap.h"
#include "table/TableLoader.h"

namespace sorvel {
namespace {

std::uint8_t ToUpper(std::uint8_t b) { return 0xC0 <= b && b < 0xE0 ? b + 0x20 : b; }

// Russian-like KOI8-R text: one byte in six a space, a few ASCII signs, the
// rest small letters, of which `capitalsPerMille` in a thousand bytes capitals.
std::vector<std::uint8_t> RussianText(std::size_t size, int capitalsPerMille) {
  std::mt19937 random(static_cast<unsigned>(capitalsPerMille));
  std::vector<std::uint8_t> text(size);
  for (auto& b : text) {
    const unsigned r = random() % 1000;
    b = r < 160 ? ' ' : r < 180 ? static_cast<std::uint8_t>(",.-!?"[r % 5]) : 0xC0 + random() % 32;
    if (random() % 1000 < static_cast<unsigned>(capitalsPerMille))
      b = ToUpper(0xC0 + random() % 32);
  }
  return text;
}

std::unique_ptr<SubstitutionTable> Koi8rToUtf8() {
  auto table = std::make_unique<SubstitutionTable>();
  iconv_t cd = iconv_open("UTF-8", "KOI8-R");
  std::int32_t count = 0;
  for (int b = 0x80; b < 0x100; ++b) {
    char in = static_cast<char>(b), out[8];
    char *inp = &in, *outp = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, &inp, &inLeft, &outp, &outLeft);
    for (char* t = out; t < outp; ++t) {
      ++count;
      table->SourceChars[count] = static_cast<std::uint8_t>(b);
      table->TargetChars[count] = static_cast<std::uint8_t>(*t);
    }
  }
  iconv_close(cd);
  table->EntryCount = count;
  return table;
}

// The ready-made KOI8-R table with a second target for each capital.
std::unique_ptr<SubstitutionTable> CapitalsTwice() {
  auto table = std::make_unique<SubstitutionTable>();
  std::string display;
  LoadSubstitutionTableFile(std::string(SORVEL_EXAMPLES) + "/tables/koi8-r_to_cp1251.txt", *table,
                            display);
  std::int32_t count = table->StoredEntries();
  for (int b = 0xE0; b < 0x100; ++b) {
    for (std::int32_t i = 1; i <= table->StoredEntries(); ++i) {
      if (table->SourceChars[i] != b) continue;
      ++count;
      table->SourceChars[count] = static_cast<std::uint8_t>(b);
      table->TargetChars[count] = table->TargetChars[i];
    }
  }
  table->EntryCount = count;
  return table;
}

void BM_Expanding(benchmark::State& state, const MapKernel* kernel, bool utf8) {
  if (!kernel->supported()) return state.SkipWithError("not on this processor");
  const auto table = utf8 ? Koi8rToUtf8() : CapitalsTwice();
  const ByteMap map(*table, *kernel);
  const std::size_t size = 1 << 20;
  const auto text = RussianText(size, static_cast<int>(state.range(0)));
  PageBuffer out(map.OutputBound(size));
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.MapUntil(text, out.span().data(), 26));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

const bool registered = [] {
  for (const MapKernel& kernel : AllMapKernels()) {
    benchmark::RegisterBenchmark((std::string("BM_Expanding/") + kernel.name + "/utf-8").c_str(),
                                 BM_Expanding, &kernel, true)
        ->ArgName("capitals_per_mille")
        ->Arg(25);
    benchmark::RegisterBenchmark(
        (std::string("BM_Expanding/") + kernel.name + "/capitals_twice").c_str(), BM_Expanding,
        &kernel, false)
        ->ArgName("capitals_per_mille")
        ->Args({0})
        ->Args({10})
        ->Args({20})
        ->Args({25})
        ->Args({40})
        ->Args({80})
        ->Args({160})
        ->Args({500});
  }
  return true;
}();

}  // namespace
}  // namespace sorvel
