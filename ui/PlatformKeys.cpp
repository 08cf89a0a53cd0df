#include "PlatformKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

class AltChordFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts have had their turn: what reaches the field is unmatched.
    return (key->modifiers() & Qt::AltModifier) && !key->text().isEmpty() &&
           key->text().front().isPrint();
  }
};

class EnterPressFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || others) return false;
    if (!key->isAutoRepeat()) static_cast<QAbstractButton*>(watched)->click();
    return true;
  }
};

}  // namespace

void IgnoreUnmatchedAltChords(QWidget* field) {
  field->installEventFilter(new AltChordFilter(field));
}

void PressOnEnter(QAbstractButton* button) {
  button->installEventFilter(new EnterPressFilter(button));
}
