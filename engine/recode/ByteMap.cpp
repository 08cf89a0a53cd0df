// SPDX-License-Identifier: GPL-3.0-or-later
#include "recode/ByteMap.h"

#include <algorithm>

namespace sorvel {

// Turns a substitution table into per-byte target lists and maps input through them with the
// kernel's loops. The constructor counts, offsets and fills the lists, then prepares the lookup
// table, in which PlanExpansion first replaces each expanding byte's entry by a marker. MapUntil
// runs a 1:1 table in one kernel call; otherwise it works piece by piece, and ChoosePath picks
// each piece's loop from the extra bytes seen before it.
ByteMap::ByteMap(const SubstitutionTable& table, const MapKernel& kernel) : kernel_(&kernel) {
  const std::int32_t entries = table.StoredEntries();
  Counts count{};
  for (std::int32_t i = 1; i <= entries; ++i) ++count[table.SourceChars[i]];
  for (int b = 0; b < 256; ++b) {
    // At least one place each, so a byte without an entry can hold itself: with sources A, A, B
    // the list of A takes 2 places and every other byte 1, 257 in all.
    start_[b + 1] = start_[b] + std::max<std::uint32_t>(count[b], 1);
    maxExpansion_ = std::max<std::size_t>(maxExpansion_, count[b]);
  }

  targets_.resize(start_[256]);
  std::array<std::uint32_t, 256> next{};
  std::copy_n(start_.begin(), 256, next.begin());
  for (std::int32_t i = 1; i <= entries; ++i) {
    // Each source's cursor moves on by one, so its targets keep table order.
    targets_[next[table.SourceChars[i]]++] = table.TargetChars[i];
  }
  std::array<std::uint8_t, 256> lut{};
  for (int b = 0; b < 256; ++b) {
    if (count[b] == 0) targets_[start_[b]] = static_cast<std::uint8_t>(b);
    lut[b] = targets_[start_[b]];
  }
  if (!IsOneToOne()) PlanExpansion(count, lut);
  PrepareMap(kernel, lut, plan_);
}

void ByteMap::PlanExpansion(const Counts& count, std::array<std::uint8_t, 256>& lut) {
  for (int b = 0; b < 256; ++b) {
    const auto targets = TargetsOf(static_cast<std::uint8_t>(b));
    std::copy_n(targets.begin(), std::min(targets.size(), Expansion::kSlot), slots_[b]);
  }
  // Some byte expands, so at most 255 bytes give one byte: they leave a value
  // free for the marker.
  std::array<bool, 256> produced{};
  for (int b = 0; b < 256; ++b) {
    if (count[b] <= 1) produced[lut[b]] = true;
  }
  marker_ = static_cast<std::uint8_t>(std::find(produced.begin(), produced.end(), false) -
                                      produced.begin());
  for (int b = 0; b < 256; ++b) {
    if (count[b] <= 1) continue;
    lut[b] = marker_;
    // 0 means no expanding byte yet: counts 2, 2, 3, 2 give 2, 2, kLengthsDiffer, kLengthsDiffer.
    // A plain 0 for differing lengths would let the next byte set a length again.
    sameLength_ = sameLength_ == 0 || sameLength_ == count[b] ? count[b] : kLengthsDiffer;
  }
  if (sameLength_ == kLengthsDiffer) sameLength_ = 0;
  if (maxExpansion_ <= 3) PlanShortExpansion();
}

void ByteMap::PlanShortExpansion() {
  hasShort_ = true;
  FillShortExpansion(targets_.data(), start_.data(), short_);
}

std::size_t ByteMap::ExtraBytes(std::span<const std::uint8_t> bytes) const {
  std::size_t extra = 0;
  for (const std::uint8_t b : bytes) extra += start_[b + 1] - start_[b] - 1;
  return extra;
}

// Runs of markers cost by their number, the other ways by the bytes: by the
// extra bytes that `of` input bytes gave, the cheapest way.
ByteMap::Path ByteMap::ChoosePath(std::size_t extra, std::size_t of) const {
  const bool same = sameLength_ >= 2 && sameLength_ <= Expansion::kSlot;
  if (hasShort_) {
    const std::uint32_t from = same ? kernel_->shortOverSameFromOneIn : kernel_->shortFromOneIn;
    // With `from` 32 and 1024 bytes, 33 extra bytes take this path (1056 > 1024) and 32 do not.
    if (from == 0 || extra * from > of) return Path::kShort;
  }
  if (!same) return Path::kMarkers;
  // Each marker adds sameLength_ - 1 bytes: 58 extra bytes at length 3 are 29 markers, and in 1024
  // bytes 29 * 36 = 1044 picks the dense loop.
  const std::size_t markers = extra / (sameLength_ - 1);
  if (markers * kDenseFromOneIn > of) return Path::kSameDense;
  return markers * kSameFromOneIn > of ? Path::kSame : Path::kMarkers;
}

ByteMap::Mapped ByteMap::MapUntil(std::span<const std::uint8_t> input, std::uint8_t* out,
                                  std::uint8_t stop) const {
  const MapKernel& kernel = *kernel_;
  if (IsOneToOne()) {
    const std::size_t read = kernel.mapUntil(plan_, input.data(), out, input.size(), stop);
    return {read, read};
  }
  // Mapped piece by piece into a buffer that stays in the cache, then expanded.
  constexpr std::size_t kPiece = 16 << 10;
  alignas(32) std::uint8_t mapped[kPiece + 64];  // the expansion reads 64 bytes past a piece
  const Expansion expansion{targets_.data(), start_.data(), slots_.data(), marker_, sameLength_};
  // The first piece's way is chosen on its first bytes, the next ones' on the
  // piece before.
  const std::size_t sample = std::min<std::size_t>(1024, input.size());
  Path path = ChoosePath(ExtraBytes(input.first(sample)), sample);
  Mapped done{0, 0};
  while (done.read < input.size()) {
    const std::size_t length = std::min(kPiece, input.size() - done.read);
    const std::uint8_t* piece = input.data() + done.read;
    std::uint8_t* const image = out + done.written;
    std::size_t until = 0;
    std::size_t written = 0;
    if (path == Path::kShort) {
      const Expanded expanded = kernel.expandShort(short_, piece, length, stop, image);
      until = expanded.read;
      written = expanded.written;
    } else {
      // The stop byte is looked for in the input, so a target equal to it does not end the run;
      // only the first `until` bytes of `mapped` count.
      until = kernel.mapUntil(plan_, piece, mapped, length, stop);
      if (path == Path::kMarkers) {
        written = kernel.expand(expansion, mapped, piece, until, image);
      } else {
        written =
            kernel.expandSame(expansion, mapped, piece, until, image, path == Path::kSameDense);
      }
    }
    // No byte yields less than one, so the difference cannot wrap.
    path = ChoosePath(written - until, until);
    done.written += written;
    done.read += until;
    if (until < length) break;
  }
  return done;
}

}  // namespace sorvel
