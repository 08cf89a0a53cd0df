// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

// Answers the next modal window of class `className` from a timer while a
// test's call blocks in it. The answer runs at most once.
class ModalAnswer {
 public:
  ModalAnswer(const char* className, std::function<void(QWidget*)> answer);
  ~ModalAnswer();
  bool answered() const { return *answered_; }

 private:
  std::shared_ptr<bool> answered_ = std::make_shared<bool>(false);
  QTimer* timer_;
};

// What an error box showed; its OK is pressed.
struct ErrorBoxSeen {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Arms a ModalAnswer that records the next error box into `seen`.
std::unique_ptr<ModalAnswer> ExpectErrorBox(ErrorBoxSeen& seen);
