// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>

class QLineEdit;

// Qt's own file dialog as the window's users expect it: each time it shows,
// the name field offers its name to be typed over (all of it selected once the
// field has the focus), and the detail columns read in Russian and show their
// whole content, the dialog growing for them up to the screen's width.
class FileDialog : public QFileDialog {
 public:
  explicit FileDialog(QWidget* parent);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* NameField() const;
  void FitColumns();

  bool selectNameOnFocus_ = false;
};
