#pragma once

#include <QRect>

class QWidget;

// Gives a top-level window `outer` as the geometry of its frame, where a
// window manager draws one and reports its size; until then, and without
// one, the window itself has that geometry. Done once, at the first showing.
void KeepOuterGeometry(QWidget* window, const QRect& outer);
