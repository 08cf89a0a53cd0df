// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>

class QFont;
class QPainter;

// The small arrow that ends a visual line which goes on in the next one
// without a line end (the editor's piece ends), as editors mark a wrapped line.
// Its room is the width the layout keeps free at the end of every line for a
// separator mark (QTextOption::AddSpaceForLineAndParagraphSeparators).
int ContinuationMarkWidth(const QFont& font);

// Draws the mark in `room`: one line's height, ContinuationMarkWidth wide;
// `ascent` is the line's distance from its top to its base line.
void DrawContinuationMark(QPainter& painter, const QRectF& room, qreal ascent,
                          const QColor& colour);
