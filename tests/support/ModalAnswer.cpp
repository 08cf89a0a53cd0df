// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswer.h"

#include <QAbstractButton>

// Polls every 20 ms from a timer, so the answer runs inside the event loop of the modal call that
// blocks the test; ExpectErrorBox uses this to copy a message box into `seen`, which must outlive
// the returned object.
ModalAnswer::ModalAnswer(const char* className, std::function<void(QWidget*)> answer)
    : timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, timer_, [className, answer, done = answered_] {
    QWidget* modal = QApplication::activeModalWidget();
    if (*done || !modal || !modal->isVisible() || !modal->inherits(className)) return;
    *done = true;
    // The flag is already set, so a tick during an answer that runs an event loop cannot start it
    // again.
    answer(modal);
  });
  timer_->start(20);
}

ModalAnswer::~ModalAnswer() { delete timer_; }

std::unique_ptr<ModalAnswer> ExpectErrorBox(ErrorBoxSeen& seen) {
  return std::make_unique<ModalAnswer>("QMessageBox", [&seen](QWidget* modal) {
    auto* box = static_cast<QMessageBox*>(modal);
    seen.shown = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  });
}
