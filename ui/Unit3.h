// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "ui_Unit3.h"

class QMenu;

// The About window: shown modally, hidden (never destroyed) on close.
class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

 private:
  Ui::TForm3 ui;
  QMenu* PopupMenu1 = nullptr;  // attached to nothing, so never shown
};
