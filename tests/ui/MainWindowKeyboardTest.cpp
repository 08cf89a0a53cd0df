// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMenu>
#include <QTimer>

#include "MainWindowFixture.h"

namespace {

class MainWindowKeyboard : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    form1_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1_.get()));
  }
  QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  QString FocusedName() const { return Focused() ? Focused()->objectName() : QString(); }

  // Alt with a letter, sent the way the window system sends it: the key of the
  // capital letter, the text of the small one; shortcuts have the first turn.
  static void AltChord(QWidget* to, QChar letter) {
    QTest::sendKeyEvent(QTest::Click, to, static_cast<Qt::Key>(letter.toUpper().unicode()),
                        QString(letter), Qt::AltModifier);
  }
  // Alt with a key of the Russian layout as the shortcuts meet it on X11: the
  // layout's letter is typed, and the Latin letter of the same key is among
  // the keys tried. Offscreen tries only the event's key: here, the Latin one.
  static void RussianAltChord(QWidget* to, Qt::Key latinKey, QChar letter) {
    QTest::sendKeyEvent(QTest::Click, to, latinKey, QString(letter), Qt::AltModifier);
  }
  QMenu* Menu(const char* name) const { return Child<QMenu>(name); }
  // Offscreen leaves the focus with a menu that has closed: the window takes
  // it back, as it does on a desktop.
  void CloseMenus() const {
    for (const char* name : {"Caption1", "Help1"}) Menu(name)->hide();
    form1_->activateWindow();
    QApplication::processEvents();
  }
  void WaitForFile(const char* name) const {
    for (int waited = 0; !FileExists(name) && waited < 3000; waited += 20) QTest::qWait(20);
  }
};

TEST_F(MainWindowKeyboard, TabAndShiftTabWalkTheTabOrderAndLeaveTheEditor) {
  Memo1()->setPlainText(QStringLiteral("x"));
  Edit("Edit1")->setFocus();
  QStringList forward;
  for (int i = 0; i < 6; ++i) {
    forward << FocusedName();
    QTest::keyClick(Focused(), Qt::Key_Tab);
  }
  EXPECT_EQ(forward, (QStringList{"Edit1", "Edit2", "Button1", "Memo1", "Button2", "Edit1"}));

  Memo1()->setFocus();
  QTest::keyClick(Memo1(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusedName(), QStringLiteral("Button1"));

  Edit("Edit3")->show();  // shown, it takes its place between Button1 and Memo1
  Memo1()->setFocus();
  QTest::keyClick(Memo1(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusedName(), QStringLiteral("Edit3"));
  QTest::keyClick(Focused(), Qt::Key_Tab);
  QTest::keyClick(Focused(), Qt::Key_Tab);
  EXPECT_EQ(FocusedName(), QStringLiteral("Button2"));

  EXPECT_EQ(form1_->EditorText(), "x") << "no tab character went into the text";
}

TEST_F(MainWindowKeyboard, AltChordsWithoutAnAcceleratorChangeNoText) {
  Memo1()->setPlainText(QStringLiteral("m"));
  Button("Button1")->click();  // after a run the button has no accelerator any more
  ASSERT_EQ(Button("Button1")->text(), QStringLiteral("Редактировать"));
  ASSERT_EQ(form1_->EditorText(), "m");
  for (QWidget* field : {static_cast<QWidget*>(Memo1()), static_cast<QWidget*>(Edit("Edit2"))}) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    for (QChar letter : QStringLiteral("qzр")) AltChord(field, letter);
    QTest::keyClicks(field, QStringLiteral("w"));  // plain keys still type
  }
  EXPECT_EQ(form1_->EditorText(), "mw");
  EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("textout.txtw"));
}

TEST_F(MainWindowKeyboard, AnAltChordThatMatchesAnAcceleratorStillPressesTheButton) {
  Memo1()->setPlainText(QStringLiteral("a"));
  Edit("Edit2")->setFocus();
  AltChord(Edit("Edit2"), QChar(u'р'));
  // The button shows itself pressed for a moment before it clicks.
  for (int waited = 0; !FileExists("textout.txt") && waited < 3000; waited += 20) QTest::qWait(20);
  EXPECT_EQ(ReadFileBytes("textout.txt"), "b") << "Alt+Р runs";
  EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("textout.txt"));
}

TEST_F(MainWindowKeyboard, WithTheRussianLayoutAnAltChordTakesTheLayoutsLetter) {
  struct Row {
    Qt::Key latinKey;
    QChar typed;
    const char* openMenu;  // the menu that opens, or none: then the run starts
    const char* firstItem;
  };
  const Row rows[] = {
      {Qt::Key_A, u'ф', "Caption1", "open1"},  // "&Файл", not the Latin A
      {Qt::Key_H, u'h', "Help1", "About1"},    // the Latin layout: "&Help"
      {Qt::Key_H, u'р', nullptr, nullptr},     // "&Редактировать", not "&Help"
  };
  Memo1()->setPlainText(QStringLiteral("a"));
  for (const Row& row : rows) {
    Edit("Edit2")->setFocus();
    RussianAltChord(Edit("Edit2"), row.latinKey, row.typed);
    const QString typed(row.typed);
    if (row.openMenu) {
      EXPECT_TRUE(Menu(row.openMenu)->isVisible()) << typed.toStdString();
      EXPECT_EQ(Menu(row.openMenu)->activeAction(), Action(row.firstItem)) << typed.toStdString();
    } else {
      WaitForFile("textout.txt");
      EXPECT_EQ(ReadFileBytes("textout.txt"), "b") << "Alt+Р runs";
      EXPECT_FALSE(Menu("Help1")->isVisible()) << "Alt+Р is no Alt+H";
    }
    CloseMenus();
  }
  EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("textout.txt")) << "no chord typed a letter";

  // The run took the "&" from Button1: no accelerator carries Р, and the
  // Latin H on the same key does not stand in for it.
  Memo1()->setFocus();
  RussianAltChord(Memo1(), Qt::Key_H, u'р');
  EXPECT_FALSE(Menu("Help1")->isVisible());
  EXPECT_EQ(form1_->EditorText(), "b");
}

TEST_F(MainWindowKeyboard, WithTheRussianLayoutAltVExits) {
  Memo1()->setFocus();
  QTimer::singleShot(0, form1_.get(), [this] { RussianAltChord(Memo1(), Qt::Key_D, u'в'); });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(1); });
  giveUp.start(3000);
  EXPECT_EQ(QApplication::exec(), 0) << "«&Выход» pressed";
}

TEST_F(MainWindowKeyboard, F10OpensTheMenuBar) {
  for (QWidget* from : {static_cast<QWidget*>(Memo1()), static_cast<QWidget*>(Edit("Edit2"))}) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_F10);
    EXPECT_TRUE(Menu("Caption1")->isVisible()) << from->objectName().toStdString();
    EXPECT_EQ(Menu("Caption1")->activeAction(), Action("open1"));
    QTest::keyClick(Menu("Caption1"), Qt::Key_Escape);
    EXPECT_FALSE(Menu("Caption1")->isVisible());
    CloseMenus();
  }
}

TEST_F(MainWindowKeyboard, CtrlYRedoesOneStepBesideCtrlShiftZ) {
  QPlainTextEdit* memo = Memo1();
  memo->setFocus();
  QTest::keyClicks(memo, QStringLiteral("ab"));
  QTest::keyClick(memo, Qt::Key_Home);
  QTest::keyClicks(memo, QStringLiteral("c"));  // a second step to undo
  ASSERT_EQ(memo->toPlainText(), QStringLiteral("cab"));
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(memo->toPlainText(), QString());
  QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab")) << "one step";
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("cab"));

  QLineEdit* output = Edit("Edit2");
  output->setFocus();
  QTest::keyClick(output, Qt::Key_End);
  QTest::keyClicks(output, QStringLiteral("x"));
  QTest::keyClick(output, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(output->text(), QStringLiteral("textout.txt"));
  QTest::keyClick(output, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(output->text(), QStringLiteral("textout.txtx"));
}

TEST_F(MainWindowKeyboard, EnterKeypadEnterAndSpacePressTheFocusedButton) {
  Memo1()->setPlainText(QStringLiteral("aa"));
  Edit("Edit2")->setFocus();
  QTest::keyClick(Edit("Edit2"), Qt::Key_Return);
  Memo1()->setFocus();
  QTest::keyClick(Memo1(), Qt::Key_Return);
  EXPECT_FALSE(FileExists("textout.txt")) << "there is no default button";
  EXPECT_EQ(form1_->EditorText(), "\r\naa") << "in the editor Enter is a line break";

  Memo1()->setPlainText(QStringLiteral("aa"));

  Button("Button1")->setFocus();
  QTest::keyClick(Button("Button1"), Qt::Key_Return);
  EXPECT_EQ(ReadFileBytes("textout.txt"), "bb");
  QTest::keyClick(Button("Button1"), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(ReadFileBytes("textout.txt"), "cc");
  Memo1()->setPlainText(QStringLiteral("a"));
  QTest::keyClick(Button("Button1"), Qt::Key_Space);
  EXPECT_EQ(ReadFileBytes("textout.txt"), "b");
  EXPECT_EQ(form1_->EditorText(), "b");
}

TEST_F(MainWindowKeyboard, EnterOnTheExitButtonEndsTheProgram) {
  Button("Button2")->setFocus();
  QTimer::singleShot(0, form1_.get(),
                     [this] { QTest::keyClick(Button("Button2"), Qt::Key_Return); });
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(1); });
  giveUp.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
}

// Black pixels along the row where the focus rectangle's top edge runs.
int BlackDotsAlongTheTop(QWidget* button) {
  const QImage face = button->grab().toImage();
  int black = 0;
  for (int x = 3; x < face.width() - 4; ++x) black += face.pixelColor(x, 3) == QColor(Qt::black);
  return black;
}

TEST_F(MainWindowKeyboard, AFocusedButtonShowsADottedRectangle) {
  for (const char* name : {"Button1", "Button2"}) {
    Memo1()->setFocus();
    EXPECT_EQ(BlackDotsAlongTheTop(Button(name)), 0) << name;
    Button(name)->setFocus();
    const int dots = BlackDotsAlongTheTop(Button(name));
    const int span = Button(name)->width() - 7;
    EXPECT_GE(dots, span / 2 - 1) << name << ": every other pixel";
    EXPECT_LE(dots, span / 2 + 1) << name << ": dotted, not a line";
  }
}

}  // namespace
