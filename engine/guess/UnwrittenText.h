// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace sorvel {

// True when `other`, what another candidate makes of the same input as
// `first` (both Windows-1251), is no text that anyone writes, where `first`
// is: either it differs from `first` only where that has a Russian or
// Ukrainian letter and it has a sign stuck to the small letter after it, a
// sign that opens no quote or bracket closed later in the text; or it
// differs only where `first` has such a letter and it a Cyrillic one, and one
// of its words has a letter of another language beside letters that no
// language with that letter has ("Џароль"), where `first` has no such word.
bool ReadsAsNoWrittenText(std::string_view first, std::string_view other);

}  // namespace sorvel
