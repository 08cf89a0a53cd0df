// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

QString ApplicationTitleFromExecutable(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
  return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
  static const QString title =
      ApplicationTitleFromExecutable(QCoreApplication::applicationFilePath());
  return title;
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

void ShowErrorBox(const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void TerminateProgram() { QCoreApplication::exit(0); }
