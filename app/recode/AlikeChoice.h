// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "guess/TableGuess.h"

namespace sorvel::recode {

// Which of the chains of `best`, all alike on the bytes the guess read, --auto
// takes for the whole of the INPUTs: where their maps differ on bytes that
// occur later, the one that reads clearly better there; otherwise (and when
// an input is standard input, which cannot be read twice) the first in their
// fixed order. An index into best.chains.
std::size_t ChooseAmongAlike(const std::vector<std::string>& inputs, const TableChains& tables,
                             const Guess& best);

}  // namespace sorvel::recode
