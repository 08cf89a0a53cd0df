// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlikeChoice.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "InputChain.h"
#include "guess/AlikeChains.h"

namespace sorvel::recode {
namespace {

bool CanBeReadAgain(const std::vector<std::string>& inputs) {
  return !inputs.empty() && std::all_of(inputs.begin(), inputs.end(), [](const std::string& input) {
    struct stat st {};
    return input != "-" && InputChain::StatOf(input, st) && S_ISREG(st.st_mode);
  });
}

}  // namespace

std::size_t ChooseAmongAlike(const std::vector<std::string>& inputs, const TableChains& tables,
                             const Guess& best) {
  if (best.chains.size() < 2 || !CanBeReadAgain(inputs)) return 0;
  const std::array<bool, 256> differing = BytesWhereChainsDiffer(tables, best.chains);
  if (std::none_of(differing.begin(), differing.end(), [](bool d) { return d; })) return 0;
  DifferingPlaces places(differing);
  InputChain input(inputs);
  std::vector<std::uint8_t> block(std::size_t{1} << 16);
  while (!places.Done()) {
    const std::size_t n = input.Read(block);
    if (n == 0) break;
    places.Feed(std::span(block).first(n));
  }
  const std::string& text = places.Text();
  return ChooseByPlaces(tables, best.chains,
                        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace sorvel::recode
