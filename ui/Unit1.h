// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include "run/EditorRun.h"
#include "ui_Unit1.h"

class QFileDialog;
class QLabel;
class QMenu;
class QToolButton;
class TForm3;

// The main window: the editor, the two file-name fields and the run button.
class TForm1 : public QMainWindow, public sorvel::RunHost {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  void SetAboutWindow(TForm3* form3) { Form3 = form3; }
  // A file named on the command line: once the event loop runs, opened as the
  // Open command opens the file accepted in its dialog, which then offers it.
  void OpenFileAtStart(const QString& fileName);

  // The handlers keep the names the window's commands have always had.
  // Start-up: "tab.txt" loaded into the table and its display text.
  void FormCreate();
  // Open: the open dialog, from the menu, the pop-up menu, the tool button or the label.
  void ToolButton4Click();
  // The file chosen to open: read into the editor, its name in the input field.
  void OpenDialog1CanClose(const QString& fileName);
  // Save as (menu): the save dialog, then the editor's text written to the file chosen.
  void Saveas1Click();
  // Save as from the pop-up menu, the tool button or the label: the menu's command.
  void Savefileas1Click();
  // The file chosen to save: its name becomes the run's output file.
  void SaveDialog1CanClose(const QString& fileName);
  // Run ("Редактировать"): the editor's text through the table into the output file, then shown.
  void Button1Click();
  // Encoding (pop-up menu, label): shows or hides the table's pairs.
  void KodirovkaClick();
  // Exit button: ends the program without a question.
  void Button2Click();
  // Exit (menu): ends the program without a question.
  void Exit1Click();
  // Quit (pop-up menu): ends the program without a question.
  void Quit1Click();
  // About (Help menu): the About window.
  void About1Click();
  // The pointer over the "open file" label: underlined in blue, like a link.
  void Label1MouseMove();
  // The pointer over the "save as" label: underlined in blue, like a link.
  void Label2MouseMove();
  // The pointer over the "encoding" label: underlined in blue, like a link.
  void Label5MouseMove();
  // The pointer over the window's bare surface: every label plain again.
  void FormMouseMove();

  // The run's host.
  std::string EditorText() const override;
  void SetEditorText(const std::string& bytes) override;
  std::string OutputFileName() const override;
  std::string RunButtonCaption() const override;
  void SetRunButtonCaption(const std::string& caption) override;
  void SetStatusText(const std::string& text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The link-like labels, the window surface and the tool buttons, whose
  // events this filters.
  QList<QWidget*> WatchedWidgets() const;
  void SetUpKeyboard();
  void CreatePopupMenu();
  void CreateDialogs();
  void ConnectCommands();
  void ConnectEditActions();
  void UpdateEditActions();
  void FollowClientAreaSize();
  void HighlightLabel(QLabel* label, bool highlighted);
  void FillTableDisplay();

  Ui::TForm1 ui;
  QMenu* PopupMenuGlobal = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  QToolButton* ToolButton4 = nullptr;
  QToolButton* ToolButton5 = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
  QFileDialog* SaveDialog1 = nullptr;
  TForm3* Form3 = nullptr;
  QString lastOpened_;
  QString lastSaved_ = QStringLiteral("textout.txt");
  static constexpr QRect kOuterGeometry{-4, -4, 808, 575};
  int memoDesignedHeight_ = 0;
  std::string tableDisplay_;  // the table's display text until the field first shows
};
