#include <QApplication>

#include "ProgramStart.h"
#include "Unit1.h"
#include "Unit3.h"

int main(int argc, char* argv[]) {
  if (!StartProgram("sorvel")) return 2;  // before Qt, so a refusal needs no display
  QApplication application(argc, argv);
  QApplication::setDesktopFileName("sorvel");  // so a Wayland shell finds its entry and icon
  TForm1 Form1;  // its creation handler loads the table before any window shows
  TForm3 Form3;
  Form1.SetAboutWindow(&Form3);
  Form1.show();
  application.exec();
  return 0;
}
