// SPDX-License-Identifier: GPL-3.0-or-later
// The byte map and the run's byte rule against the definition: for every
// byte, every entry of the table in order. The first input byte gives the
// number of pairs that follow; the rest is the text, fed in uneven blocks,
// and once more, made long, in one block, and through the byte map of each
// kernel.
#include <cstdlib>
#include <memory>
#include <string>

#include "StringSink.h"
#include "TableBuilder.h"
#include "kernels/MapKernel.h"
#include "recode/ByteMap.h"
#include "recode/StreamMapper.h"
#include "table/TableTextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static auto table = std::make_unique<sorvel::SubstitutionTable>();
  const std::size_t pairs = std::min<std::size_t>(data[0] * 2u, (size - 1) / 2);
  std::vector<std::pair<unsigned char, unsigned char>> entries;
  for (std::size_t i = 0; i < pairs; ++i) entries.emplace_back(data[1 + 2 * i], data[2 + 2 * i]);
  FillTable(*table, entries);
  const std::string text(reinterpret_cast<const char*>(data + 1 + 2 * pairs), size - 1 - 2 * pairs);

  sorvel::StreamMapper mapper(*table);
  StringSink pieces;
  std::size_t block = 1 + (size % 61);
  for (std::size_t at = 0; at < text.size(); at += block, block = block * 3 % 97 + 1) {
    std::string piece = text.substr(at, block);
    mapper.Feed({reinterpret_cast<std::uint8_t*>(piece.data()), piece.size()}, pieces);
  }
  const std::string once = ScanWholeTable(*table, text);
  if (pieces.text != once) std::abort();

  // The text without its byte 26 repeated past two 16 KiB pieces, then the
  // text itself, fed in one block: the later pieces may take the pair path,
  // and a byte 26 may end a later piece.
  std::string repeated = text;
  std::erase(repeated, '\x1a');
  std::string longText, expected;
  if (!repeated.empty()) {
    const std::string image = ScanWholeTable(*table, repeated);
    for (std::size_t copies = (40u << 10) / repeated.size() + 1; copies-- > 0;) {
      longText += repeated;
      expected += image;
    }
  }
  longText += text;
  expected += once;
  StringSink sink;
  sorvel::StreamMapper whole(*table);
  whole.FeedTo({reinterpret_cast<const std::uint8_t*>(longText.data()), longText.size()}, sink);
  if (sink.text != expected) std::abort();

  // The same through the byte map of every kernel this processor runs.
  const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(longText.data()),
                                            longText.size());
  for (const sorvel::MapKernel& kernel : sorvel::AllMapKernels()) {
    if (!kernel.supported()) continue;
    const sorvel::ByteMap map(*table, kernel);
    std::vector<std::uint8_t> out(map.OutputBound(input.size()));
    const sorvel::ByteMap::Mapped done = map.MapUntil(input, out.data(), sorvel::kEndOfContent);
    if (std::string(out.begin(), out.begin() + done.written) != expected) std::abort();
  }
  return 0;
}
