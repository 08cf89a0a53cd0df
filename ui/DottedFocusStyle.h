// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// Draws a push button's focus as a dotted rectangle inside its face, in the
// colour of its caption, whether the focus came by mouse or by keyboard.
class DottedFocusStyle : public QProxyStyle {
 public:
  explicit DottedFocusStyle(QObject* parent);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};
