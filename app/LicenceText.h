// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines that follow the name and version in both programs' --version, in
// the form of the GNU tools, which scripts and packagers read.
inline constexpr const char* kLicenceText =
    "Copyright (C) 2026 the sorvel developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
