// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <limits>

#include "DottedFocusStyle.h"
#include "FileDialog.h"
#include "FontSubstitutes.h"
#include "LayoutAccelerators.h"
#include "LightFields.h"
#include "OuterGeometry.h"
#include "PlatformKeys.h"
#include "QtTranslation.h"
#include "Resources.h"
#include "Shell.h"
#include "Unit3.h"
#include "Windows1251.h"
#include "run/EditorText.h"
#include "table/TableLoader.h"

namespace {

std::string FileSystemName(const QString& name) { return QFile::encodeName(name).toStdString(); }

// The name field's completer can pop up once more after the dialog has
// closed, and a popup left on screen keeps the keyboard from the window.
int ExecFileDialog(QFileDialog* dialog) {
  const int result = dialog->exec();
  QApplication::processEvents();
  for (QCompleter* completer : dialog->findChildren<QCompleter*>()) completer->popup()->hide();
  return result;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  InitUiResources();
  InstallFontSubstitutes();
  static const bool translated = [] {  // once per program
    UseRussianLocale();
    return LoadQtRussianTranslation();
  }();
  (void)translated;
  ui.setupUi(this);
  memoDesignedHeight_ = ui.Memo1->height();
  for (QLabel* label : {ui.Label1, ui.Label2, ui.Label5}) label->adjustSize();
  KeepOuterGeometry(this, kOuterGeometry);
  ui.Edit3->setMaxLength(std::numeric_limits<int>::max());
  const QList<QAction*> tools = ui.ToolBar1->actions();
  QToolButton** buttons[] = {&ToolButton1, &ToolButton2, &ToolButton3, &ToolButton4, &ToolButton5};
  for (int i = 0; i < 5; ++i) {
    *buttons[i] = qobject_cast<QToolButton*>(ui.ToolBar1->widgetForAction(tools[i]));
    (*buttons[i])->setObjectName(QStringLiteral("ToolButton%1").arg(i + 1));
    (*buttons[i])->setFixedSize(23, 25);  // centred in the bar's 29: top 2
    (*buttons[i])->setFocusPolicy(Qt::NoFocus);
  }
  ui.ToolBar1->setFocusPolicy(Qt::NoFocus);
  ui.ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
  for (QWidget* field : QList<QWidget*>{ui.Memo1, ui.Edit1, ui.Edit2, ui.Edit3})
    KeepLightField(field);

  SetUpKeyboard();
  CreatePopupMenu();
  CreateDialogs();
  ConnectCommands();
  ConnectEditActions();
  for (QWidget* w : WatchedWidgets()) w->installEventFilter(this);
  for (QWidget* w : QList<QWidget*>{ui.Label1, ui.Label2, ui.Label5, ui.centralwidget}) {
    w->setMouseTracking(true);  // pointer moves without a button held
  }
  RunGuarded([this] { FormCreate(); });
}

// The children go in ~QWidget, after this object's own part: nothing of theirs
// (a focus change, an event) may reach this object's handlers by then.
TForm1::~TForm1() {
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  for (QWidget* w : WatchedWidgets()) {
    w->removeEventFilter(this);
  }
}

QList<QWidget*> TForm1::WatchedWidgets() const {
  return {ui.Label1,   ui.Label2,   ui.Label5,   ui.centralwidget, ui.Edit3,
          ToolButton1, ToolButton2, ToolButton3, ToolButton4,      ToolButton5};
}

void TForm1::SetUpKeyboard() {
  ui.Memo1->setTabChangesFocus(true);
  for (QWidget* field : QList<QWidget*>{ui.Memo1, ui.Edit1, ui.Edit2, ui.Edit3}) {
    IgnoreUnmatchedAltChords(field);
    RedoOnCtrlY(field);
  }
  MatchAltChordsByLayoutLetter();
  OpenMenuBarOnF10(ui.MainMenu1);
  auto* focusStyle = new DottedFocusStyle(this);
  for (QPushButton* button : {ui.Button1, ui.Button2}) {
    PressOnEnter(button);
    button->setStyle(focusStyle);
  }
}

void TForm1::CreatePopupMenu() {
  PopupMenuGlobal = new QMenu(this);
  PopupMenuGlobal->setObjectName(QStringLiteral("PopupMenuGlobal"));
  PopupMenuGlobal->addAction(ui.Openfile1);
  PopupMenuGlobal->addAction(ui.Savefileas1);
  PopupMenuGlobal->addSeparator()->setObjectName(QStringLiteral("N1"));
  PopupMenuGlobal->addAction(ui.Kodirovka);
  PopupMenuGlobal->addSeparator()->setObjectName(QStringLiteral("N2"));
  PopupMenuGlobal->addAction(ui.Quit1);

  ui.centralwidget->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui.centralwidget, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuGlobal->popup(ui.centralwidget->mapToGlobal(at)); });
  connect(ui.Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenuGlobal->popup(ui.Memo1->viewport()->mapToGlobal(at));
  });
}

void TForm1::CreateDialogs() {
  OpenDialog1 = new FileDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);

  SaveDialog1 = new FileDialog(this);
  SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
  SaveDialog1->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                          QFileDialog::HideNameFilterDetails);
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1->setFileMode(QFileDialog::AnyFile);
  SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
  // The label says "*.*"; the pattern "*" also lists names without a dot.
  SaveDialog1->setNameFilter(QStringLiteral("Все файлы(*.*) (*)"));

  connect(OpenDialog1, &QFileDialog::fileSelected, this,
          Guarded(this, &TForm1::OpenDialog1CanClose));
  connect(SaveDialog1, &QFileDialog::fileSelected, this,
          Guarded(this, &TForm1::SaveDialog1CanClose));
}

void TForm1::ConnectCommands() {
  for (QAction* open : {ui.open1, ui.Openfile1, ui.ToolButton4Action}) {
    connect(open, &QAction::triggered, this, Guarded(this, &TForm1::ToolButton4Click));
  }
  connect(ui.Saveas1, &QAction::triggered, this, Guarded(this, &TForm1::Saveas1Click));
  for (QAction* saveAs : {ui.Savefileas1, ui.ToolButton5Action}) {
    connect(saveAs, &QAction::triggered, this, Guarded(this, &TForm1::Savefileas1Click));
  }
  connect(ui.Kodirovka, &QAction::triggered, this, Guarded(this, &TForm1::KodirovkaClick));
  connect(ui.Exit1, &QAction::triggered, this, Guarded(this, &TForm1::Exit1Click));
  connect(ui.Quit1, &QAction::triggered, this, Guarded(this, &TForm1::Quit1Click));
  connect(ui.About1, &QAction::triggered, this, Guarded(this, &TForm1::About1Click));
  connect(ui.Button1, &QPushButton::clicked, this, Guarded(this, &TForm1::Button1Click));
  connect(ui.Button2, &QPushButton::clicked, this, Guarded(this, &TForm1::Button2Click));
}

void TForm1::ConnectEditActions() {
  // The edit actions work on whichever field has the focus.
  const auto onFocused = [](auto lineEditSlot, auto plainTextSlot) {
    return [=] {
      QWidget* focused = QApplication::focusWidget();
      if (auto* line = qobject_cast<QLineEdit*>(focused)) (line->*lineEditSlot)();
      if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) (plain->*plainTextSlot)();
    };
  };
  connect(ui.Cut2, &QAction::triggered, this, onFocused(&QLineEdit::cut, &QPlainTextEdit::cut));
  connect(ui.Copy2, &QAction::triggered, this, onFocused(&QLineEdit::copy, &QPlainTextEdit::copy));
  connect(ui.Paste2, &QAction::triggered, this,
          onFocused(&QLineEdit::paste, &QPlainTextEdit::paste));

  connect(qApp, &QApplication::focusChanged, this, &TForm1::UpdateEditActions);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::UpdateEditActions);
  for (QLineEdit* edit : {ui.Edit1, ui.Edit2, ui.Edit3}) {
    connect(edit, &QLineEdit::selectionChanged, this, &TForm1::UpdateEditActions);
  }
  connect(ui.Memo1, &QPlainTextEdit::selectionChanged, this, &TForm1::UpdateEditActions);
  UpdateEditActions();
}

void TForm1::UpdateEditActions() {
  bool selection = false;
  bool writable = false;
  QWidget* focused = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(focused); line && line->window() == this) {
    selection = line->hasSelectedText();
    writable = !line->isReadOnly();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused);
             plain && plain->window() == this) {
    selection = plain->textCursor().hasSelection();
    writable = !plain->isReadOnly();
  } else {
    focused = nullptr;
  }
  const bool clipboardText = !QApplication::clipboard()->text().isEmpty();
  ui.Cut2->setEnabled(selection && writable);
  ui.Copy2->setEnabled(selection);
  ui.Paste2->setEnabled(focused && writable && clipboardText);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && qobject_cast<QToolButton*>(watched)) return true;
  if (watched == ui.centralwidget && event->type() == QEvent::Resize) FollowClientAreaSize();
  if (watched == ui.Edit3 && event->type() == QEvent::Show) FillTableDisplay();
  if (event->type() == QEvent::MouseMove) {
    if (watched == ui.Label1) RunGuarded([this] { Label1MouseMove(); });
    if (watched == ui.Label2) RunGuarded([this] { Label2MouseMove(); });
    if (watched == ui.Label5) RunGuarded([this] { Label5MouseMove(); });
    if (watched == ui.centralwidget) {
      const auto* move = static_cast<QMouseEvent*>(event);
      if (!ui.centralwidget->childAt(move->position().toPoint())) {
        RunGuarded([this] { FormMouseMove(); });
      }
    }
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* release = static_cast<QMouseEvent*>(event);
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && release->button() == Qt::LeftButton &&
        label->rect().contains(release->position().toPoint())) {
      if (label == ui.Label1) RunGuarded([this] { ToolButton4Click(); });
      if (label == ui.Label2) RunGuarded([this] { Savefileas1Click(); });
      if (label == ui.Label5) RunGuarded([this] { KodirovkaClick(); });
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Only the editor follows the window's height; the bars keep to the edges.
// The editor has its designed height at the window's designed outer height,
// frame or none.
void TForm1::FollowClientAreaSize() {
  const QSize client = ui.centralwidget->size();
  ui.ToolBar1->setGeometry(0, 0, client.width(), 29);
  ui.StatusBar1->setGeometry(0, client.height() - 19, client.width(), 19);
  QRect memo = ui.Memo1->geometry();
  memo.setHeight(qMax(0, memoDesignedHeight_ + frameGeometry().height() - kOuterGeometry.height()));
  ui.Memo1->setGeometry(memo);
}

// What was read goes to the display, also when the load stops early; the field
// gets it when first shown (a large table's text takes a while to lay out).
void TForm1::FormCreate() {
  sorvel::LoadSubstitutionTableFile("tab.txt", sorvel::ModuleSubstitutionTable(), tableDisplay_,
                                    /*mayWait=*/false);
}

void TForm1::FillTableDisplay() {
  if (tableDisplay_.empty()) return;
  ui.Edit3->setText(Windows1251ToUnicode(tableDisplay_));
  ui.Edit3->setCursorPosition(0);  // the first pairs in view
  tableDisplay_ = {};
}

void TForm1::ToolButton4Click() {
  if (!lastOpened_.isEmpty()) OpenDialog1->selectFile(lastOpened_);
  if (ExecFileDialog(OpenDialog1) == QDialog::Accepted)
    lastOpened_ = OpenDialog1->selectedFiles().value(0);
}

void TForm1::OpenFileAtStart(const QString& fileName) {
  const QString path = QFileInfo(fileName).absoluteFilePath();
  QTimer::singleShot(0, this, [this, path] {
    lastOpened_ = path;
    RunGuarded([&] { OpenDialog1CanClose(path); });
  });
}

void TForm1::OpenDialog1CanClose(const QString& fileName) {
  ui.Memo1->SetEditorBytes(sorvel::ReadEditorTextFile(FileSystemName(fileName)));
  ui.Edit1->setText(fileName);
}

void TForm1::Saveas1Click() {
  SaveDialog1->selectFile(lastSaved_);
  if (ExecFileDialog(SaveDialog1) != QDialog::Accepted) return;
  lastSaved_ = SaveDialog1->selectedFiles().value(0);
  if (lastSaved_.isEmpty()) return;
  sorvel::WriteEditorTextFile(FileSystemName(lastSaved_), EditorText());
}

void TForm1::Savefileas1Click() { ui.Saveas1->trigger(); }

void TForm1::SaveDialog1CanClose(const QString& fileName) { ui.Edit2->setText(fileName); }

void TForm1::Button1Click() { sorvel::RecodeEditorText(*this, sorvel::ModuleSubstitutionTable()); }

void TForm1::KodirovkaClick() { ui.Edit3->setVisible(!ui.Edit3->isVisible()); }

void TForm1::Button2Click() { TerminateProgram(); }
void TForm1::Exit1Click() { TerminateProgram(); }
void TForm1::Quit1Click() { TerminateProgram(); }

void TForm1::About1Click() {
  if (Form3) Form3->exec();
}

void TForm1::HighlightLabel(QLabel* label, bool highlighted) {
  QFont font = label->font();
  font.setUnderline(highlighted);
  font.setBold(false);
  font.setItalic(false);
  font.setStrikeOut(false);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, highlighted ? QColor(0, 0, 255) : QColor(0, 0, 0));
  label->setPalette(palette);
}

void TForm1::Label1MouseMove() { HighlightLabel(ui.Label1, true); }
void TForm1::Label2MouseMove() { HighlightLabel(ui.Label2, true); }
void TForm1::Label5MouseMove() { HighlightLabel(ui.Label5, true); }

void TForm1::FormMouseMove() {
  for (QLabel* label : {ui.Label1, ui.Label2, ui.Label5}) HighlightLabel(label, false);
}

std::string TForm1::EditorText() const { return ui.Memo1->EditorBytes(); }

void TForm1::SetEditorText(const std::string& bytes) { ui.Memo1->SetEditorBytes(bytes); }

std::string TForm1::OutputFileName() const { return FileSystemName(ui.Edit2->text()); }

std::string TForm1::RunButtonCaption() const { return ui.Button1->text().toStdString(); }

void TForm1::SetRunButtonCaption(const std::string& caption) {
  ui.Button1->setText(QString::fromStdString(caption));
  ui.Button1->repaint();
}

void TForm1::SetStatusText(const std::string& text) {
  ui.Label3->setText(QString::fromStdString(text));
}
