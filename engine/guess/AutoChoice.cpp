// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/AutoChoice.h"

#include "guess/Utf8Text.h"

namespace sorvel {
namespace {

// Decides whether the best of the ranked guesses may be taken, and gives the reason in words when
// not. The list must be ordered best first, as a choice is always index 0. The first overload
// tests that guess's own text, then its lead over the rivals; the overload with a prefix runs
// those tests and then checks for UTF-8.
std::string ReadEquallyWell(const Guess& a, const Guess& b) {
  return "\"" + a.names.front() + "\" and \"" + b.names.front() + "\" read about equally well";
}

// The first candidate that the best does not lead by the margin, by `lead`.
const Guess* NotLeadClearly(const std::vector<Guess>& ranked,
                            std::optional<double> (*lead)(const Guess&, const Guess&)) {
  for (std::size_t i = 1; i < ranked.size(); ++i) {
    const std::optional<double> by = lead(ranked.front(), ranked[i]);
    // A candidate for which `lead` has no value does not block the choice.
    if (by && *by < kAutoMinMarginBits) return &ranked[i];
  }
  return nullptr;
}

}  // namespace

AutoChoice ChooseAutomatically(const std::vector<Guess>& ranked) {
  if (ranked.empty()) return {std::nullopt, "no candidate"};
  const Guess& best = ranked.front();
  const TextScore& text = best.text;
  if (text.bytes == 0) return {std::nullopt, "the input is empty"};
  if (text.cyrillicLetters == 0) return {std::nullopt, "no result is Cyrillic text"};
  const auto letters = static_cast<double>(text.cyrillicLetters);
  const double evidence = text.cyrillicBits.value_or(text.bits);
  // Ten letters need 20 bits; four would need only 8, so there the floor of 16 decides.
  if (evidence < kAutoMinBitsPerCyrillicLetter * letters || evidence < kAutoMinCyrillicBits) {
    return {std::nullopt, "no result reads as Russian or Ukrainian text"};
  }
  const auto foreign = static_cast<double>(text.foreignLetters);
  // The share is taken of both counts together: 2 foreign letters beside 98 others are refused (2
  // > 1), beside 298 they pass (2 < 3).
  if (foreign > kAutoMaxForeignShare * (letters + foreign)) {
    return {std::nullopt,
            "the best result has Cyrillic letters that Russian and Ukrainian do not use"};
  }
  // A text that starts as a sentence does may be read so.
  const Guess* close = NotLeadClearly(ranked, Lead);
  // The two tests may stop at different rivals; the refusal names the one found by Lead().
  if (close && NotLeadClearly(ranked, LeadAfterSentence)) {
    return {std::nullopt, ReadEquallyWell(best, *close)};
  }
  return {0, {}};
}

AutoChoice ChooseAutomatically(std::span<const std::uint8_t> prefix, bool wholeInput,
                               const std::vector<Guess>& ranked) {
  if (prefix.empty()) return {std::nullopt, "the input is empty"};
  const AutoChoice choice = ChooseAutomatically(ranked);
  // UTF-8 text: no table applies, but a repair may.
  const bool repair = choice.guess && ranked[*choice.guess].repair;
  // This also replaces a refusal from the ranking, so UTF-8 input is reported as such.
  if (!repair && IsUtf8Text(prefix, wholeInput)) return {std::nullopt, "the input is UTF-8 text"};
  return choice;
}

}  // namespace sorvel
