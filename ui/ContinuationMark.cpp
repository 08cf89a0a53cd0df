// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContinuationMark.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

int ContinuationMarkWidth(const QFont& font) {
  // The width QPlainTextDocumentLayout keeps free for the flag.
  return QFontMetrics(font).horizontalAdvance(QChar(0x21B5));
}

// An arrow that runs right and turns down to the base line: the text goes on
// below.
void DrawContinuationMark(QPainter& painter, const QRectF& room, qreal ascent,
                          const QColor& colour) {
  const int left = static_cast<int>(std::ceil(room.left())) + 1;
  const int end = static_cast<int>(std::floor(room.left() + room.width()));  // first pixel past
  const int head = std::clamp((end - left) / 3, 1, 3);
  const int stem = end - 1 - head;
  const int top = static_cast<int>(std::round(room.top() + ascent * 0.35));
  const int bottom = static_cast<int>(std::round(room.top() + ascent)) - 1;
  if (stem - left < 2 || bottom - top < 2) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(colour, 1));
  painter.drawLine(left, top, stem, top);
  painter.drawLine(stem, top, stem, bottom);
  painter.drawLine(stem - head, bottom - head, stem, bottom);
  painter.drawLine(stem + head, bottom - head, stem, bottom);
  painter.restore();
}
