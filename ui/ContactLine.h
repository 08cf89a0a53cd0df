// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The About window's contact line: the README that comes with the program run
// from `executable`. Installed, it lies in the documents folder of the same
// prefix; in the build tree that place links to README.md of the source tree,
// which is named. Without it, the manual page.
QString ContactLine(const QString& executable);
