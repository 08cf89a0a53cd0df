#include "OuterGeometry.h"

#include <QEvent>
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
    window_->resize(outer_.width() - frame.left() - frame.right(),
                    outer_.height() - frame.top() - frame.bottom());
    window_->move(outer_.topLeft());  // a window's position is its frame's
  }

  QWidget* window_;
  QRect outer_;
  bool done_ = false;
};

}  // namespace

void KeepOuterGeometry(QWidget* window, const QRect& outer) {
  window->setGeometry(outer);
  window->move(outer.topLeft());
  window->installEventFilter(new OuterGeometryKeeper(window, outer));
}
