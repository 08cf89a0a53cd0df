// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

// Gives a top-level window `outer` as the geometry of its frame, where a
// window manager draws one and reports its size; until then, and without
// one, the window itself has that geometry. Done once, at the first showing.
// On a screen too small for it the frame takes the screen's available area.
void KeepOuterGeometry(QWidget* window, const QRect& outer);

// `outer` where it fits the available area. Along each axis on its own, a
// frame larger than the area takes the area's extent; one that runs past its
// right or bottom edge moves back inside.
QRect FrameOnScreen(const QRect& outer, const QRect& available);
