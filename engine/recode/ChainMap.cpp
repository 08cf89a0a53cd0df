// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/ChainMap.h"

#include <algorithm>

#include "table/TableTextReader.h"

namespace sorvel {

// Composes a row of tables into one image per input byte, starting from the identity. Each Then,
// called in table order, rewrites the images through one more table. Apply uses the kernel's
// lookup while every image is a single byte and none ends the output, and otherwise appends image
// by image.
ChainMap::ChainMap(const MapKernel& kernel) : kernel_(&kernel) {
  std::array<std::uint8_t, 256> lut{};
  for (std::size_t b = 0; b < 256; ++b) {
    images_[b] = std::string(1, static_cast<char>(b));
    lut[b] = static_cast<std::uint8_t>(b);
  }
  PrepareMap(kernel, lut, plan_);
}

void ChainMap::Then(const ByteMap& map) {
  oneToOne_ = true;
  std::array<std::uint8_t, 256> lut = plan_.lut;
  for (std::size_t b = 0; b < 256; ++b) {
    // The input's own byte 26 ends it before any table sees it.
    if (b == kEndOfContent) continue;
    std::string image;
    bool ends = ends_[b];
    for (const char c : images_[b]) {
      const auto byte = static_cast<std::uint8_t>(c);
      // A 26 is cut only here, by the next table, so one that the last table gives stays in the
      // output; an image A, 26, B keeps just what A maps to.
      if (byte == kEndOfContent) {
        ends = true;
        break;
      }
      const auto targets = map.TargetsOf(byte);
      image.append(targets.begin(), targets.end());
    }
    images_[b] = std::move(image);
    ends_[b] = ends;
    oneToOne_ = oneToOne_ && images_[b].size() == 1 && !ends;
    lut[b] = images_[b].empty() ? 0 : static_cast<std::uint8_t>(images_[b][0]);
  }
  // Apply takes the plan only for a chain that stays 1:1.
  if (oneToOne_) PrepareMap(*kernel_, lut, plan_);
}

void ChainMap::Apply(std::span<const std::uint8_t> input, std::string& out) const {
  if (oneToOne_) {
    const std::size_t at = out.size();
    out.resize(at + input.size());
    const std::size_t read =
        kernel_->mapUntil(plan_, input.data(), reinterpret_cast<std::uint8_t*>(out.data() + at),
                          input.size(), kEndOfContent);
    // The kernel may write past the stop byte, so the string is cut back to the bytes before it.
    out.resize(at + read);
    return;
  }
  const auto stop = std::find(input.begin(), input.end(), kEndOfContent);
  for (const std::uint8_t b : input.first(static_cast<std::size_t>(stop - input.begin()))) {
    out += images_[b];
    if (ends_[b]) return;
  }
}

}  // namespace sorvel
