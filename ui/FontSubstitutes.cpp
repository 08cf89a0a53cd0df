// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      QStringList{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                  QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(
      QStringLiteral("Papyrus"),
      QStringList{QStringLiteral("URW Chancery L"), QStringLiteral("Z003"),
                  QStringLiteral("DejaVu Serif Condensed"), QStringLiteral("DejaVu Serif")});
}
