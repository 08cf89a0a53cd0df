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

  void FormCreate();
  void ToolButton4Click();
  void OpenDialog1CanClose(const QString& fileName);
  void Saveas1Click();
  void Savefileas1Click();
  void SaveDialog1CanClose(const QString& fileName);
  void Button1Click();
  void KodirovkaClick();
  void Button2Click();
  void Exit1Click();
  void Quit1Click();
  void About1Click();
  void Label1MouseMove();
  void Label2MouseMove();
  void Label5MouseMove();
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
