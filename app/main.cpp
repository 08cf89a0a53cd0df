#include <QApplication>

#include "Unit1.h"
#include "Unit3.h"
#include "files/SignalCleanup.h"
#include "files/StandardDescriptors.h"

int main(int argc, char* argv[]) {
  sorvel::GuardStandardDescriptors();
  sorvel::InstallSignalCleanup();
  QApplication application(argc, argv);
  QApplication::setDesktopFileName("sorvel");  // so a Wayland shell finds its entry and icon
  TForm1 Form1;  // its creation handler loads the table before any window shows
  TForm3 Form3;
  Form1.SetAboutWindow(&Form3);
  Form1.show();
  application.exec();
  return 0;
}
