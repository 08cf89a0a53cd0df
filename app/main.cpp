#include <QApplication>
#include <cstdio>

#include "Unit1.h"
#include "Unit3.h"
#include "files/SignalCleanup.h"
#include "files/StandardDescriptors.h"
#include "kernels/KernelChoice.h"

int main(int argc, char* argv[]) {
  // Before Qt, so a refusal needs no display.
  if (const sorvel::KernelChoice choice = sorvel::ChooseMapKernelFromEnvironment();
      !choice.kernel) {
    std::fprintf(stderr, "sorvel: %s\n", choice.refusal.c_str());
    return 2;
  }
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
