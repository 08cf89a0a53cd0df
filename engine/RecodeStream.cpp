#include "RecodeStream.h"

#include <algorithm>
#include <string>

#include "ByteMap.h"
#include "PageBuffer.h"

namespace sorvel {
namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kMaxOutputBlock = std::size_t{4} << 20;

}  // namespace

void RecodeStream(ByteSource& input, ByteSink& output, const SubstitutionTable& table) {
  StreamRecoder recoder(table);
  // An input piece whose image always fits the output block.
  const std::size_t piece =
      std::clamp<std::size_t>(kMaxOutputBlock / recoder.MaxExpansion(), 1, kReadBlock);
  PageBuffer buffer(kReadBlock);
  const std::span<std::uint8_t> block = buffer.span();
  std::string mapped;  // only tables that expand bytes need it
  while (!recoder.ended()) {
    const std::size_t n = input.Read(block);
    if (n == 0) break;
    if (recoder.IsOneToOne()) {
      output.Write(recoder.FeedInPlace(block.first(n)));
      continue;
    }
    for (std::size_t at = 0; at < n && !recoder.ended(); at += piece) {
      mapped.clear();
      recoder.Feed(block.subspan(at, std::min(piece, n - at)), mapped);
      output.Write({reinterpret_cast<const std::uint8_t*>(mapped.data()), mapped.size()});
    }
  }
}

}  // namespace sorvel
