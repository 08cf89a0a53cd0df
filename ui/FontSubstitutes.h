// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows name the fonts they were designed with; these stand in where the
// system lacks them, narrow ones first so captions keep their designed width.
void InstallFontSubstitutes();
