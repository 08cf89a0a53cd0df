#include "RecodeStream.h"

#include <algorithm>
#include <optional>

#include "ByteMap.h"
#include "PageBuffer.h"

namespace sorvel {
namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kMaxOutputBlock = std::size_t{2} << 20;

}  // namespace

std::optional<std::uint64_t> RecodeStream(ByteSource& input, ByteSink& output,
                                          const SubstitutionTable& table) {
  StreamRecoder recoder(table);
  PageBuffer buffer(kReadBlock);
  const std::span<std::uint8_t> block = buffer.span();
  // An input piece whose image always fits the output block; only tables
  // that expand bytes need one.
  const std::size_t piece =
      std::clamp<std::size_t>(kMaxOutputBlock / recoder.MaxExpansion(), 1, kReadBlock);
  std::optional<PageBuffer> mapped;
  if (!recoder.IsOneToOne()) mapped.emplace(recoder.OutputBound(piece));
  while (!recoder.ended()) {
    const std::size_t n = input.Read(block);
    if (n == 0) break;
    if (!mapped) {
      output.Write(recoder.FeedInPlace(block.first(n)));
      continue;
    }
    for (std::size_t at = 0; at < n && !recoder.ended(); at += piece) {
      const std::size_t written =
          recoder.FeedInto(block.subspan(at, std::min(piece, n - at)), mapped->span().data());
      output.Write(mapped->span().first(written));
    }
  }
  if (!recoder.ended()) return std::nullopt;
  return recoder.taken();
}

}  // namespace sorvel
