// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/Conversion.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "io/PageBuffer.h"
#include "recode/FileBlocks.h"
#include "recode/StreamMapper.h"

namespace sorvel {
namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;

// Maps what is written through one more table of the chain before passing it on.
class MappingSink : public ByteSink {
 public:
  MappingSink(const SubstitutionTable& table, ByteSink& next) : mapper_(table), next_(next) {}
  void Write(std::span<const std::uint8_t> bytes) override { mapper_.FeedTo(bytes, next_); }

 private:
  StreamMapper mapper_;
  ByteSink& next_;
};

// A regular file above this is taken in blocks: at 16 MiB and below starting
// a thread cost what it saved.
constexpr std::uint64_t kThreadsFrom = std::uint64_t{16} << 20;

}  // namespace

std::optional<std::uint64_t> Convert(ByteSource& input, ByteSink& output,
                                     std::span<const SubstitutionTable* const> chain) {
  // An empty chain copies: one table without entries.
  std::unique_ptr<SubstitutionTable> none;
  if (chain.empty()) none = std::make_unique<SubstitutionTable>();
  const SubstitutionTable& first = chain.empty() ? *none : *chain.front();
  std::uint64_t before = 0;
  const std::optional<ByteSource::RegularRest> rest =
      chain.size() <= 1 ? input.RestAsRegularFile() : std::nullopt;
  if (rest && rest->size > kThreadsFrom) {
    const ByteMap map(first);
    const unsigned threads =
        FileBlockThreads(map, output.ToCharacterDevice(), std::thread::hardware_concurrency());
    const FileBlocksResult done =
        threads > 0 ? ConvertFileBlocks(*rest, map, output, threads) : FileBlocksResult{};
    if (done.started) {
      input.TookByOffset(done.read, done.error);
      if (done.cut) return *done.cut;
      before = done.read;
    }
  }
  std::vector<std::unique_ptr<MappingSink>> later;
  ByteSink* sink = &output;
  for (std::size_t i = chain.size(); i-- > 1;) {
    later.push_back(std::make_unique<MappingSink>(*chain[i], *sink));
    sink = later.back().get();
  }
  StreamMapper mapper(first);
  PageBuffer buffer(kReadBlock);
  const std::span<std::uint8_t> block = buffer.span();
  while (!mapper.ended()) {
    const std::size_t n = input.Read(block);
    if (n == 0) break;
    mapper.Feed(block.first(n), *sink);
  }
  if (!mapper.ended()) return std::nullopt;
  return before + mapper.taken();
}

}  // namespace sorvel
