// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFile>

#include "ProgramStart.h"
#include "StartArguments.h"
#include "Unit1.h"
#include "Unit3.h"

int main(int argc, char* argv[]) {
  if (!StartProgram("sorvel")) return 2;  // before Qt, so a refusal needs no display
  if (const std::optional<int> answered = sorvel::AnswerInformationOptions(argc, argv))
    return *answered;
  QApplication application(argc, argv);
  const sorvel::WindowStart start = sorvel::ParseWindowStart(argc, argv);  // Qt's options are gone
  if (start.exitStatus) return *start.exitStatus;
  QApplication::setDesktopFileName(
      "io.github.sorvel.sorvel");  // so a Wayland shell finds its entry and icon
  TForm1 Form1;                    // its creation handler loads the table before any window shows
  TForm3 Form3;
  Form1.SetAboutWindow(&Form3);
  Form1.show();
  if (!start.file.empty()) Form1.OpenFileAtStart(QFile::decodeName(start.file.c_str()));
  application.exec();
  return 0;
}
