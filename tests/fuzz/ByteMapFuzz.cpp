// SPDX-License-Identifier: GPL-3.0-or-later
// The byte map and the run's byte rule against the definition: for every
// byte, every entry of the table in order. The first input byte gives the
// number of pairs that follow; the rest is the text, fed in uneven blocks,
// and once more, made long, in one block, and through the byte map of each
// kernel, and where every byte gives one to three bytes, through each
// kernel's short expansion whatever the share of expanding bytes.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "StringSink.h"
#include "TableBuilder.h"
#include "kernels/ExpandKernel.h"
#include "kernels/MapKernel.h"
#include "recode/ByteMap.h"
#include "recode/StreamMapper.h"
#include "table/TableTextReader.h"

namespace {

// Each byte's targets in the table's order, the byte itself where it has none.
std::array<std::string, 256> TargetsOf(const sorvel::SubstitutionTable& table) {
  std::array<std::string, 256> targets;
  for (std::int32_t i = 1; i <= table.EntryCount; ++i) {
    targets[table.SourceChars[i]].push_back(static_cast<char>(table.TargetChars[i]));
  }
  for (int b = 0; b < 256; ++b) {
    if (targets[b].empty()) targets[b].push_back(static_cast<char>(b));
  }
  return targets;
}

// Every kernel's short expansion of `input` against `expected`, where the
// table gives each byte one to three bytes and some byte more than one.
void CheckShortExpansion(const sorvel::SubstitutionTable& table,
                         std::span<const std::uint8_t> input, const std::string& expected) {
  const auto targets = TargetsOf(table);
  std::size_t most = 0;
  for (const auto& t : targets) most = std::max(most, t.size());
  if (most < 2 || most > 3) return;
  std::string flat;
  std::array<std::uint32_t, 257> start{};
  for (int b = 0; b < 256; ++b) {
    start[b] = static_cast<std::uint32_t>(flat.size());
    flat += targets[b];
  }
  start[256] = static_cast<std::uint32_t>(flat.size());
  auto expansion = std::make_unique<sorvel::ShortExpansion>();
  sorvel::FillShortExpansion(reinterpret_cast<const std::uint8_t*>(flat.data()), start.data(),
                             *expansion);
  const std::size_t read =
      std::find(input.begin(), input.end(), sorvel::kEndOfContent) - input.begin();
  std::vector<std::uint8_t> out(3 * input.size() + sorvel::kExpandSlack);
  for (const sorvel::MapKernel& kernel : sorvel::AllMapKernels()) {
    if (!kernel.supported()) continue;
    const sorvel::Expanded done = kernel.expandShort(*expansion, input.data(), input.size(),
                                                     sorvel::kEndOfContent, out.data());
    if (done.read != read) std::abort();
    if (std::string(out.begin(), out.begin() + done.written) != expected) std::abort();
  }
}

}  // namespace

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
  CheckShortExpansion(*table, input, expected);
  return 0;
}
