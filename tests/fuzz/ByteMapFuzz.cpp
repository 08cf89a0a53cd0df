// The byte map and the run's byte rule against the definition: for every
// byte, every entry of the table in order. The first input byte gives the
// number of pairs that follow; the rest is the text, fed in uneven blocks.
#include <cstdlib>
#include <memory>
#include <string>

#include "ByteMap.h"
#include "TableBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static auto table = std::make_unique<sorvel::SubstitutionTable>();
  const std::size_t pairs = std::min<std::size_t>(data[0] * 2u, (size - 1) / 2);
  std::vector<std::pair<unsigned char, unsigned char>> entries;
  for (std::size_t i = 0; i < pairs; ++i) entries.emplace_back(data[1 + 2 * i], data[2 + 2 * i]);
  FillTable(*table, entries);
  const std::string text(reinterpret_cast<const char*>(data + 1 + 2 * pairs), size - 1 - 2 * pairs);

  sorvel::StreamRecoder recoder(*table);
  std::string out;
  std::size_t block = 1 + (size % 61);
  for (std::size_t at = 0; at < text.size(); at += block, block = block * 3 % 97 + 1) {
    const std::string_view piece = std::string_view(text).substr(at, block);
    recoder.Feed({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, out);
  }
  if (out != ScanWholeTable(*table, text)) std::abort();
  return 0;
}
