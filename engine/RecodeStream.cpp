/*
 * Pulls blocks from the input and passes each through a StreamRecoder to the output, until the
 * recoder has ended or a read returns nothing.
 */
#include "RecodeStream.h"

#include <optional>

#include "ByteMap.h"
#include "PageBuffer.h"

namespace sorvel {
namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;

}  // namespace

std::optional<std::uint64_t> RecodeStream(ByteSource& input, ByteSink& output,
                                          const SubstitutionTable& table) {
  StreamRecoder recoder(table);
  PageBuffer buffer(kReadBlock);
  const std::span<std::uint8_t> block = buffer.span();
  while (!recoder.ended()) {
    const std::size_t n = input.Read(block);
    if (n == 0) break;
    // A one-to-one table never lengthens the data, so the result fits in the block just read.
    if (recoder.IsOneToOne()) {
      output.Write(recoder.FeedInPlace(block.first(n)));
    } else {
      recoder.FeedTo(block.first(n), output);
    }
  }
  if (!recoder.ended()) return std::nullopt;
  return recoder.taken();
}

}  // namespace sorvel
