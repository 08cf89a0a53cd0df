// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialogColumns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

enum Column { kName, kSize, kType, kModified };

}  // namespace

QString RussianFileSize(qint64 bytes) {
  const QLocale locale;
  if (bytes >= 1024) return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
  const qint64 tens = bytes % 100;
  const qint64 ones = bytes % 10;
  const bool few = ones >= 2 && ones <= 4 && (tens < 12 || tens > 14);
  return locale.toString(bytes) + (few ? QStringLiteral(" байта") : QStringLiteral(" байт"));
}

QVariant FileDialogColumns::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || !files || index.column() == kName) {
    return QIdentityProxyModel::data(index, role);
  }
  const QModelIndex file = mapToSource(index);
  switch (index.column()) {
    case kSize:
      return files->isDir(file) ? QString() : RussianFileSize(files->size(file));
    case kType:
      return files->isDir(file) ? QStringLiteral("Папка") : files->type(file);
    case kModified:
      return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    default:
      return QIdentityProxyModel::data(index, role);
  }
}
