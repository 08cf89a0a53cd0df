// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit3.h"

#include <QCoreApplication>
#include <QMenu>

#include "ContactLine.h"
#include "FontSubstitutes.h"
#include "OuterGeometry.h"
#include "Resources.h"

// Builds the dialog once, in an order that matters: setupUi creates the labels, so the contact
// text and the sizing can only follow it.
TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  InitUiResources();
  InstallFontSubstitutes();
  ui.setupUi(this);
  ui.Label4->setText(ContactLine(QCoreApplication::applicationFilePath()));
  // Comes after Label4 has its text, so its size fits the final string.
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  KeepOuterGeometry(this, QRect(165, 139, 487, 258));
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(QStringLiteral("Quit"))->setObjectName(QStringLiteral("Quit1"));
}
