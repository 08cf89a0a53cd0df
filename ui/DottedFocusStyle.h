#pragma once

#include <QProxyStyle>

// Draws a push button's focus as a dotted rectangle inside its face, black on
// the light face, whether the focus came by mouse or by keyboard.
class DottedFocusStyle : public QProxyStyle {
 public:
  explicit DottedFocusStyle(QObject* parent);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
