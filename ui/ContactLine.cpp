// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContactLine.h"

#include <QDir>
#include <QFileInfo>

// Builds the README's path from the executable's folder, replaces a link by its target and names
// the manual page when no regular file is found.
QString ContactLine(const QString& executable) {
  const QString readme = QDir::cleanPath(QFileInfo(executable).absolutePath() +
                                         QStringLiteral("/" SORVEL_DOC_FROM_BIN "/README.md"));
  const QFileInfo file(readme);
  const QString named = file.isSymLink() ? file.canonicalFilePath() : readme;
  // A link whose target is gone has an empty canonical path.
  if (named.isEmpty() || !QFileInfo(named).isFile())
    return QStringLiteral("Problems: see man sorvel");
  return QStringLiteral("Problems: see ") + named;
}
