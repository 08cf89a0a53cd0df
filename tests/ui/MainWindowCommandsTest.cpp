// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "run/EditorText.h"

namespace {

using namespace std::string_literals;

// Runs the main window's commands and checks what they leave in the editor, the name fields, the
// clipboard and the files on disk. Commands that open a modal window need their answer armed
// beforehand, which the two dialog helpers and the Open and SaveAs methods do. Opening fills the
// editor and Edit1, saving sets Edit2, and a run recodes the editor's text into the file named in
// Edit2. The StartWith classes override TableFile to start the program with a missing, malformed
// or unusual table.
std::unique_ptr<ModalAnswer> AcceptFileDialog(const QString& path) {
  return std::make_unique<ModalAnswer>("QFileDialog", [path](QWidget* modal) {
    auto* dialog = static_cast<QFileDialog*>(modal);
    // Typed into the name field, as a user would.
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    // QFileDialog declares accept() protected and QDialog has it public; through the base pointer
    // the virtual call still reaches the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();  // the dialog's own check runs
  });
}

// When given, shownName receives the name the dialog held before it was cancelled, or an empty
// string if it held none. It must outlive the returned answer, which keeps the pointer.
std::unique_ptr<ModalAnswer> CancelFileDialog(QString* shownName = nullptr) {
  return std::make_unique<ModalAnswer>("QFileDialog", [shownName](QWidget* modal) {
    auto* dialog = static_cast<QFileDialog*>(modal);
    if (shownName) *shownName = dialog->selectedFiles().value(0);
    dialog->reject();
  });
}

// Resolves against the current directory and does not need the file to exist, so it also serves
// for names about to be created.
QString Absolute(const std::string& name) {
  return QString::fromStdString(std::filesystem::absolute(name).string());
}

class MainWindowCommands : public MainWindowTest {
 protected:
  std::string EditorBytes() const { return form1_->EditorText(); }
  void Open(const std::string& name) {
    // Must stay in scope until trigger() returns, since the dialog is answered during that call.
    auto answer = AcceptFileDialog(Absolute(name));
    Action("open1")->trigger();
    EXPECT_TRUE(answer->answered());
  }
  void SaveAs(const std::string& name) {
    auto answer = AcceptFileDialog(Absolute(name));
    Action("Saveas1")->trigger();
    EXPECT_TRUE(answer->answered());
  }
  void ClickLabel(const char* name) { QTest::mouseClick(Child<QLabel>(name), Qt::LeftButton); }
};

TEST_F(MainWindowCommands, OpenReadsTheFileByTheEditorRule) {
  // LF, CR and CRLF each become one CRLF; the mixed row shows that an existing CRLF is not
  // doubled. Text ends at a zero byte, and that row needs the "s" suffix because a plain literal
  // would stop there before the test began. Bytes above 0x7F pass unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"one\ntwo\n", "one\r\ntwo\r\n"},
      {"one\rtwo", "one\r\ntwo"},
      {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
      {"before\0after"s, "before"},
      {"\xf0\xd2\xc9\xd7\xc5\xd4", "\xf0\xd2\xc9\xd7\xc5\xd4"},
  };
  for (const auto& [file, editor] : cases) {
    WriteFileBytes("in.txt", file);
    Open("in.txt");
    EXPECT_EQ(EditorBytes(), editor) << testing::PrintToString(file);
    EXPECT_EQ(Edit("Edit1")->text(), Absolute("in.txt"));
  }
  EXPECT_EQ(Memo1()->document()->blockCount(), 1 + 0) << "last case is one line";
}

TEST_F(MainWindowCommands, OpenRemembersTheLastAcceptedName) {
  WriteFileBytes("first.txt", "1");
  Open("first.txt");
  QString shown;
  // The second opening is cancelled without typing, so the name it shows is the one kept from the
  // first.
  auto answer = CancelFileDialog(&shown);
  Child<QToolButton>("ToolButton4")->click();
  EXPECT_EQ(shown, Absolute("first.txt"));
  EXPECT_EQ(EditorBytes(), "1") << "cancel changes nothing";
}

TEST_F(MainWindowCommands, OpenFailuresKeepTheEditorAndTheName) {
  Memo1()->setPlainText(QStringLiteral("kept"));
  WriteFileBytes("locked.txt", "x");
  // Takes away read permission. Permission bits do not hold back root, so this case needs an
  // ordinary user.
  chmod("locked.txt", 0);
  WriteFileBytes("huge.txt", "a");
  // One byte past the limit, made by extending the file, so the content need not be built in
  // memory.
  ASSERT_EQ(truncate("huge.txt", sorvel::kMemoCapacity + 1), 0);
  const std::pair<std::string, QString> cases[] = {
      {"locked.txt", "Cannot open file " + Absolute("locked.txt") + "."},
      {"huge.txt", QStringLiteral("Text exceeds memo capacity.")},
  };
  for (const auto& [name, text] : cases) {
    ErrorBoxSeen seen;
    auto box = ExpectErrorBox(seen);
    Open(name);
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(EditorBytes(), "kept");
    // The field still has the text it started with: a name is shown there after a successful open,
    // not after a failed one.
    EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("?"));
  }
}

TEST_F(MainWindowCommands, SaveAsThenRunRecodesIntoTheSavedFile) {
  Memo1()->setPlainText(QStringLiteral("abc\nxyz"));
  SaveAs("saved");
  EXPECT_EQ(Edit("Edit2")->text(), Absolute("saved.txt")) << "the default suffix is added";
  EXPECT_EQ(ReadFileBytes("saved.txt"), "abc\r\nxyz");

  Child<QPushButton>("Button1")->click();
  // Each character is replaced once: a becomes b and b becomes c, but the new b is not taken
  // further to c. The letters c, x, y and z stay as they are.
  EXPECT_EQ(ReadFileBytes("saved.txt"), "bcc\r\nxyz");
  EXPECT_EQ(EditorBytes(), "bcc\r\nxyz");
  EXPECT_EQ(Child<QPushButton>("Button1")->text(), QStringLiteral("Редактировать"));
  EXPECT_EQ(Child<QLabel>("Label3")->text(), QStringLiteral("Редактирование завершено."));
  // The finished message is set on the label, yet the label is hidden again by the time the click
  // returns.
  EXPECT_FALSE(Child<QLabel>("Label3")->isVisible());
}

TEST_F(MainWindowCommands, CancelledSaveWritesNothing) {
  Memo1()->setPlainText(QStringLiteral("first"));
  SaveAs("a.txt");
  Memo1()->setPlainText(QStringLiteral("second"));
  // Differs from the name saved earlier, so the checks can tell the dialog's memory from the
  // field's text and would notice a cancel that overwrote the field.
  Edit("Edit2")->setText(QStringLiteral("typed.txt"));
  QString shown;
  auto answer = CancelFileDialog(&shown);
  Child<QToolButton>("ToolButton5")->click();
  EXPECT_EQ(shown, Absolute("a.txt")) << "the dialog still holds the earlier name";
  EXPECT_EQ(ReadFileBytes("a.txt"), "first");
  EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("typed.txt"));
}

TEST_F(MainWindowCommands, SaveFailuresKeepTheEarlierFileAndTheNewName) {
  std::filesystem::create_directory("locked");
  WriteFileBytes("locked/old.txt", "old bytes");
  chmod("locked/old.txt", 0444);
  // With the folder read-only as well, the old file can be neither rewritten in place nor removed
  // and created again.
  chmod("locked", 0555);
  Memo1()->setPlainText(QStringLiteral("new"));

  ErrorBoxSeen seen;
  auto box = ExpectErrorBox(seen);
  SaveAs("locked/old.txt");
  EXPECT_EQ(seen.text, "Cannot create file " + Absolute("locked/old.txt") + ".");
  EXPECT_EQ(ReadFileBytes("locked/old.txt"), "old bytes");
  // The accepted name reaches the field even though the write failed, unlike a failed open, which
  // leaves Edit1 alone.
  EXPECT_EQ(Edit("Edit2")->text(), Absolute("locked/old.txt"));

  // A name with an extension (no suffix added) that leads to a full device.
  std::filesystem::create_symlink("/dev/full", "disk.full");
  // Opening /dev/full succeeds and writing to it fails for lack of space, so this reaches the
  // write error, whereas the read-only file above already failed at creation.
  ErrorBoxSeen full;
  auto second = ExpectErrorBox(full);
  SaveAs("disk.full");
  EXPECT_EQ(full.text, QStringLiteral("Stream write error."));
  EXPECT_EQ(Edit("Edit2")->text(), Absolute("disk.full"));
}

TEST_F(MainWindowCommands, FailedRunReportsAndGivesTheCaptionBack) {
  Memo1()->setPlainText(QStringLiteral("text"));
  // Leaves the run without an output name, which makes it fail before the editor's text is
  // replaced.
  Edit("Edit2")->clear();
  ErrorBoxSeen seen;
  auto box = ExpectErrorBox(seen);
  Child<QPushButton>("Button1")->click();
  EXPECT_EQ(seen.text, QStringLiteral("I/O error 105."));
  // The caption has its "&" again after a failure; a successful run leaves it without one.
  EXPECT_EQ(Child<QPushButton>("Button1")->text(), QStringLiteral("&Редактировать"));
  EXPECT_EQ(EditorBytes(), "text");

  // The program stays usable: the next run works.
  Edit("Edit2")->setText(QStringLiteral("out.txt"));
  Child<QPushButton>("Button1")->click();
  EXPECT_EQ(ReadFileBytes("out.txt"), "text");
}

TEST_F(MainWindowCommands, TableDisplayToggles) {
  QLineEdit* display = Edit("Edit3");
  ClickLabel("Label5");
  EXPECT_TRUE(display->isVisible());
  ClickLabel("Label5");
  EXPECT_FALSE(display->isVisible());
  // The menu action and the label switch the same display, so it starts hidden here because the
  // second click hid it.
  Action("Kodirovka")->trigger();
  EXPECT_TRUE(display->isVisible());
  Action("Kodirovka")->trigger();
  EXPECT_FALSE(display->isVisible());
}

TEST_F(MainWindowCommands, LabelsLightUpUntilThePointerCrossesTheBareSurface) {
  // Highlighted means underlined and blue; the counterpart below also rules out bold, so a label
  // must be fully back to normal to count as plain.
  const auto lit = [this](const char* name) {
    auto* label = Child<QLabel>(name);
    return label->font().underline() &&
           label->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
  };
  const auto plain = [this](const char* name) {
    auto* label = Child<QLabel>(name);
    return !label->font().underline() && !label->font().bold() &&
           label->palette().color(QPalette::WindowText) == QColor(0, 0, 0);
  };
  QTest::mouseMove(Child<QLabel>("Label1"), QPoint(5, 5));
  EXPECT_TRUE(lit("Label1"));
  QTest::mouseMove(Edit("Edit1"), QPoint(5, 5));
  EXPECT_TRUE(lit("Label1")) << "leaving onto a field keeps the highlight";
  QTest::mouseMove(Child<QLabel>("Label2"), QPoint(5, 5));
  QTest::mouseMove(Child<QLabel>("Label5"), QPoint(5, 5));
  EXPECT_TRUE(lit("Label1") && lit("Label2") && lit("Label5"));
  // A point on the central widget itself, clear of labels and fields. Crossing it resets the three
  // labels together, though the pointer left them at different times.
  QTest::mouseMove(form1_->centralWidget(), QPoint(700, 300));
  EXPECT_TRUE(plain("Label1") && plain("Label2") && plain("Label5"));
}

TEST_F(MainWindowCommands, EditActionsWorkOnTheFocusedField) {
  QApplication::clipboard()->clear();
  QLineEdit* output = Edit("Edit2");
  output->setFocus();
  output->deselect();
  // Lets pending focus, selection and clipboard events arrive before the actions' enabled states
  // are read.
  QApplication::processEvents();
  EXPECT_FALSE(Action("Copy2")->isEnabled()) << "nothing selected";
  EXPECT_FALSE(Action("Paste2")->isEnabled()) << "empty clipboard";
  output->setSelection(0, 7);  // "textout"
  EXPECT_TRUE(Action("Copy2")->isEnabled());
  Action("Cut2")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("textout"));
  EXPECT_EQ(output->text(), QStringLiteral(".txt"));

  QPlainTextEdit* memo = Memo1();
  memo->setPlainText(QStringLiteral("[]"));
  memo->setFocus();
  QTextCursor cursor = memo->textCursor();
  // Puts the caret between the brackets, so the pasted word shows exactly where it went in.
  cursor.setPosition(1);
  memo->setTextCursor(cursor);
  QApplication::processEvents();
  EXPECT_TRUE(Action("Paste2")->isEnabled());
  // click() does not move the focus, so the memo remains the field that the command works on.
  Child<QToolButton>("ToolButton3")->click();
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("[textout]"));
  memo->selectAll();
  Child<QToolButton>("ToolButton2")->click();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[textout]"));
}

TEST_F(MainWindowCommands, ExitCommandsEndTheLoopWithCodeZeroWithoutAsking) {
  Memo1()->setPlainText(QStringLiteral("unsaved"));
  const std::function<void()> exits[] = {
      [this] { Child<QPushButton>("Button2")->click(); },
      [this] { Action("Exit1")->trigger(); },
      [this] { Action("Quit1")->trigger(); },
  };
  for (const auto& exit : exits) {
    // Queued to fire once exec() is running; an exit requested before the loop starts would have
    // no effect and exec() would then wait on.
    QTimer::singleShot(0, form1_.get(), exit);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(form1_->isVisible()) << "no close request reaches the window";
  }
  // The unsaved text was not written to the default output file on the way out.
  EXPECT_FALSE(FileExists("textout.txt"));
}

TEST_F(MainWindowCommands, AboutIsModalAndTheSameWindowEachTime) {
  QWidget* shown = nullptr;
  bool blocked = false;
  auto answer = std::make_unique<ModalAnswer>("TForm3", [&](QWidget* modal) {
    shown = modal;
    // Through the window system, where modality applies.
    auto* label = Child<QLabel>("Label5");
    QTest::mouseClick(form1_->windowHandle(), Qt::LeftButton, {},
                      label->mapTo(form1_.get(), QPoint(5, 5)));
    // A click on Label5 normally shows Edit3, so the field staying hidden proves that the click
    // did not get through.
    blocked = !Edit("Edit3")->isVisible();
    modal->close();
  });
  Action("About1")->trigger();
  EXPECT_EQ(shown, form3_.get());
  EXPECT_TRUE(blocked) << "the main window takes no input meanwhile";
  EXPECT_FALSE(form3_->isVisible());

  // Taken after the first closing, to show that the second opening reuses the window's place and
  // size.
  const QRect where = form3_->geometry();
  QWidget* again = nullptr;
  auto second = std::make_unique<ModalAnswer>("TForm3", [&](QWidget* modal) {
    again = modal;
    modal->close();
  });
  Action("About1")->trigger();
  EXPECT_EQ(again, form3_.get());
  EXPECT_EQ(form3_->geometry(), where);
}

class StartWithoutTable : public MainWindowTest {
  // No value means that the program starts with no table file at all.
  std::optional<std::string> TableFile() const override { return std::nullopt; }
};

TEST_F(StartWithoutTable, ErrorBoxBeforeTheWindowThenAnEmptyTable) {
  EXPECT_TRUE(startupBox_.shown);
  EXPECT_EQ(startupBox_.text, QStringLiteral("File not found."));
  Edit("Edit3")->show();
  EXPECT_EQ(Edit("Edit3")->text(), QString());
  Memo1()->setPlainText(QStringLiteral("abc"));
  Child<QPushButton>("Button1")->click();
  // With an empty table the text passes through unchanged; the usual table would turn "abc" into
  // "bcc".
  EXPECT_EQ(ReadFileBytes("textout.txt"), "abc");
}

class StartWithBadCount : public MainWindowTest {
  // The first line should hold the number of entries; here it is a word, so reading the table
  // fails at once.
  std::optional<std::string> TableFile() const override { return "two\r\nab\r\n"; }
};

TEST_F(StartWithBadCount, InvalidNumericInput) {
  EXPECT_EQ(startupBox_.text, QStringLiteral("Invalid numeric input."));
  Edit("Edit3")->show();
  EXPECT_EQ(Edit("Edit3")->text(), QString());
}

class StartWithByteZeroEntry : public MainWindowTest {
  // Three entries, the middle one starting with a zero byte. The "s" suffix keeps that byte and
  // what follows it in the string.
  std::optional<std::string> TableFile() const override { return "3\r\nab\r\n\0x\r\ncd\r\n"s; }
};

TEST_F(StartWithByteZeroEntry, DisplayEndsBeforeTheZeroAndGoesOn) {
  EXPECT_FALSE(startupBox_.shown);
  Edit("Edit3")->show();
  // The entry with the zero byte adds nothing to the display, while "cd" after it is still shown.
  EXPECT_EQ(Edit("Edit3")->text(), QStringLiteral(" a-b c-d "));
}

// Many more pairs than the field's width holds.
class StartWithALongTable : public MainWindowTest {
  std::optional<std::string> TableFile() const override {
    std::string table = "300\r\n";
    // The letters start again every 26 entries, so entry 26 repeats "aA"; repeated pairs are still
    // listed in the display.
    for (int i = 0; i < 300; ++i)
      table += std::string{char('a' + i % 26), char('A' + i % 26)} + "\r\n";
    return table;
  }
};

TEST_F(StartWithALongTable, TheDisplayShowsTheStartOfItsText) {
  QLineEdit* display = Edit("Edit3");
  Action("Kodirovka")->trigger();
  ASSERT_TRUE(display->isVisible());
  EXPECT_TRUE(display->text().startsWith(QStringLiteral(" a-A b-B c-C ")));
  // One leading space, then four characters for each pair, such as "a-A ": 1201 in total.
  EXPECT_EQ(display->text().size(), 1 + 300 * 4);
  // QLineEdit leaves the cursor at the end when its text is set, which would scroll a long text to
  // its tail. The cursor's pixel position below confirms that the start is in view.
  EXPECT_EQ(display->cursorPosition(), 0);
  EXPECT_LT(display->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10)
      << "scrolled to its start";
}

}  // namespace
