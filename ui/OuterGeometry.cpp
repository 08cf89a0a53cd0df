// SPDX-License-Identifier: GPL-3.0-or-later
#include "OuterGeometry.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class OuterGeometryKeeper : public QObject {
 public:
  OuterGeometryKeeper(QWidget* window, const QRect& outer)
      : QObject(window), window_(window), outer_(outer) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        // The frame's size arrives as a window property, which Qt turns into
        // no event of its own: look again a little later.
        for (int ms : {50, 250, 1000}) QTimer::singleShot(ms, this, [this] { Apply(); });
        [[fallthrough]];
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
        Apply();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Apply() {
    if (done_ || !window_->isVisible() || !window_->windowHandle()) return;
    const QMargins frame = window_->windowHandle()->frameMargins();
    if (frame.isNull()) return;
    done_ = true;
    const QRect outer = FrameOnScreen(outer_, window_->screen()->availableGeometry());
    window_->resize(outer.width() - frame.left() - frame.right(),
                    outer.height() - frame.top() - frame.bottom());
    window_->move(outer.topLeft());  // a window's position is its frame's
  }

  QWidget* window_;
  QRect outer_;
  bool done_ = false;
};

}  // namespace

// The designed places may hang over the top left edge (-4, -4): only the far
// edges and the sizes are kept to the screen.
QRect FrameOnScreen(const QRect& outer, const QRect& available) {
  QRect frame = outer;
  if (frame.width() > available.width()) {
    frame.moveLeft(available.left());
    frame.setWidth(available.width());
  } else if (frame.right() > available.right()) {
    frame.moveRight(available.right());
  }
  if (frame.height() > available.height()) {
    frame.moveTop(available.top());
    frame.setHeight(available.height());
  } else if (frame.bottom() > available.bottom()) {
    frame.moveBottom(available.bottom());
  }
  return frame;
}

void KeepOuterGeometry(QWidget* window, const QRect& outer) {
  const QRect onScreen = FrameOnScreen(outer, window->screen()->availableGeometry());
  window->setGeometry(onScreen);
  window->move(onScreen.topLeft());
  window->installEventFilter(new OuterGeometryKeeper(window, outer));
}
