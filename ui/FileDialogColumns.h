// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIdentityProxyModel>

// The file dialog's detail columns in the default locale (the window's
// Russian): Qt's own model writes sizes and dates in the system's locale,
// which is often C ("1 bytes", "25 Dec 2026").
class FileDialogColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
};

// "1 байт", "3 байта", "5 байт", then "3,3 кБ", "16,0 МБ".
QString RussianFileSize(qint64 bytes);
