// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlatformKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>

#include "LayoutAccelerators.h"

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

class RedoFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Y || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
      return false;
    event->accept();  // the field's own key, as its other editing keys are
    if (event->type() == QEvent::ShortcutOverride) return true;
    if (auto* line = qobject_cast<QLineEdit*>(watched); line && !line->isReadOnly()) line->redo();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(watched); plain && !plain->isReadOnly())
      plain->redo();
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

void RedoOnCtrlY(QWidget* field) { field->installEventFilter(new RedoFilter(field)); }

void OpenMenuBarOnF10(QMenuBar* bar) {
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
  QObject::connect(f10, &QShortcut::activated, bar, [bar] {
    for (QAction* item : bar->actions()) {
      if (item->isVisible() && item->isEnabled() && item->menu()) {
        OpenMenuFromKeyboard(bar, item);
        return;
      }
    }
  });
}
