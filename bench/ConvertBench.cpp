// SPDX-License-Identifier: GPL-3.0-or-later
// Guards the choice of reading ahead on a second thread (kReadAheadFrom): a
// conversion of a file in the page cache to nowhere, with the thread and
// without, at sizes around the choice; the kernel is SORVEL_KERNEL's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DiscardingSink.h"
#include "io/Descriptor.h"
#include "recode/Conversion.h"
#include "table/TableLoader.h"

namespace sorvel {
namespace {

// A file of `size` random bytes without a 26, removed when the benchmark ends.
class TextFile {
 public:
  explicit TextFile(std::size_t size) {
    std::string name = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    name += "/sorvel-convert-bench-XXXXXX";
    fd_ = UniqueFd(mkstemp(name.data()));
    unlink(name.c_str());
    std::vector<std::uint8_t> bytes(size);
    std::mt19937 random(1);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 255 + 27);
    WriteAll(fd_.get(), bytes);
  }
  int fd() const { return fd_.get(); }

 private:
  UniqueFd fd_;
};

void BM_Convert(benchmark::State& state, const char* tableName) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const auto use = state.range(1) ? ReadAheadUse::kAlways : ReadAheadUse::kNever;
  auto table = std::make_unique<SubstitutionTable>();
  std::string display;
  LoadSubstitutionTableFile(std::string(SORVEL_EXAMPLES) + "/tables/" + tableName + ".txt", *table,
                            display);
  const SubstitutionTable* chain[] = {table.get()};
  TextFile file(size);
  for (auto _ : state) {
    lseek(file.fd(), 0, SEEK_SET);
    FdSource source(file.fd());
    DiscardingSink sink;
    benchmark::DoNotOptimize(Convert(source, sink, chain, use));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK_CAPTURE(BM_Convert, one_to_one, "koi8-r_to_cp1251")
    ->ArgNames({"bytes", "read_ahead"})
    ->ArgsProduct({{256 << 10, 1 << 20, 2 << 20, 4 << 20, 8 << 20, 32 << 20, 128 << 20}, {0, 1}});

}  // namespace
}  // namespace sorvel
