// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutAccelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// The capital letter of Alt with a letter outside Latin-1, where Qt adds the
// Latin letter of the same key to the shortcuts it tries; none otherwise.
QChar NonLatinAltLetter(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers =
      key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  if (modifiers != Qt::AltModifier || key.text().size() != 1) return {};
  const QChar letter = key.text().front();
  return letter.isLetter() && letter.unicode() > 0xff ? letter.toUpper() : QChar();
}

bool CarriesAccelerator(const QString& caption, QChar letter) {
  return QKeySequence::mnemonic(caption) ==
         QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(letter.unicode())));
}

// One control whose caption underlines the letter: a button, a menu bar item
// or a label that stands for its buddy.
struct Accelerator {
  QAbstractButton* button = nullptr;
  QMenuBar* bar = nullptr;
  QAction* item = nullptr;
  QLabel* label = nullptr;
};

QList<Accelerator> AcceleratorsOf(QWidget* window, QChar letter) {
  QList<Accelerator> found;
  const auto usable = [window](QWidget* w) {
    return w->window() == window && w->isVisible() && w->isEnabled();
  };
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (usable(button) && CarriesAccelerator(button->text(), letter)) found.append({button});
  }
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    if (!usable(bar)) continue;
    for (QAction* item : bar->actions()) {
      if (item->isVisible() && item->isEnabled() && CarriesAccelerator(item->text(), letter))
        found.append({nullptr, bar, item});
    }
  }
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (usable(label) && label->buddy() && CarriesAccelerator(label->text(), letter))
      found.append({nullptr, nullptr, nullptr, label});
  }
  return found;
}

// What Qt does for an accelerator that only one control carries.
void Perform(const Accelerator& accelerator) {
  if (accelerator.button) accelerator.button->animateClick();
  if (accelerator.item) OpenMenuFromKeyboard(accelerator.bar, accelerator.item);
  if (accelerator.label) {
    QWidget* buddy = accelerator.label->buddy();
    if (buddy->focusPolicy() != Qt::NoFocus) buddy->setFocus(Qt::ShortcutFocusReason);
    if (auto* button = qobject_cast<QAbstractButton*>(buddy)) button->animateClick();
  }
}

// What Qt does for an accelerator that several controls carry: the focus goes
// to the next of them, and nothing is pressed.
void FocusNext(const QList<Accelerator>& accelerators) {
  QList<QWidget*> targets;
  for (const Accelerator& a : accelerators) {
    QWidget* target = a.button ? a.button : a.label ? a.label->buddy() : nullptr;
    if (target && target->focusPolicy() != Qt::NoFocus) targets.append(target);
  }
  if (targets.isEmpty()) return;
  const qsizetype current = targets.indexOf(QApplication::focusWidget());
  targets[(current + 1) % targets.size()]->setFocus(Qt::ShortcutFocusReason);
}

class LayoutLetterFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // An open menu matches its items by the typed letter itself.
    if (!widget || widget->window()->windowType() == Qt::Popup) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QChar letter = NonLatinAltLetter(*key);
    if (letter.isNull()) return false;
    // Accepting the override keeps the chord from Qt's shortcuts; the press
    // that follows is handled here and reaches no control.
    event->accept();
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
      const QList<Accelerator> found = AcceleratorsOf(widget->window(), letter);
      if (found.size() == 1) Perform(found.front());
      if (found.size() > 1) FocusNext(found);
    }
    return true;
  }
};

}  // namespace

void MatchAltChordsByLayoutLetter() {
  static const bool installed = [] {
    qApp->installEventFilter(new LayoutLetterFilter(qApp));
    return true;
  }();
  (void)installed;
}

void OpenMenuFromKeyboard(QMenuBar* bar, QAction* item) {
  bar->setActiveAction(item);
  QMenu* menu = item->menu();
  if (!menu || !menu->isVisible()) return;
  for (QAction* entry : menu->actions()) {
    if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
      menu->setActiveAction(entry);
      return;
    }
  }
}
