// SPDX-License-Identifier: GPL-3.0-or-later
#include "DottedFocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

// Wraps a new instance of the application's current style and paints the focus dots after that
// style has drawn the button, so that they lie on top. The instance is a new one because
// QProxyStyle takes ownership of the style it is given.
DottedFocusStyle::DottedFocusStyle(QObject* parent)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
  setParent(parent);
}

void DottedFocusStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
  // Inside the face's border, clear of the caption's accelerator underline.
  const QRect face = option->rect.adjusted(3, 3, -4, -4);
  painter->save();
  QPen dots(option->palette.color(QPalette::ButtonText), 0);  // one device pixel
  // Dash lengths count in pen widths: one dot, one gap.
  dots.setDashPattern({1, 1});
  painter->setPen(dots);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(face);
  painter->restore();
}
