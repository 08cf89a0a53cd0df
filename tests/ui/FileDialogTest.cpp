// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>
#include <utime.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QMimeDatabase>
#include <QScreen>
#include <QTreeView>

#include "FileDialogColumns.h"
#include "MainWindowFixture.h"

namespace {

// Drives the main window's open and save dialogs by keyboard and reads their views while they are
// modal. A dialog test first arms a ModalAnswer whose callback works on the dialog, then triggers
// the action; the trigger comes back once the dialog has closed, so results gathered in the
// callback are checked after it. FileDialogs supplies the typing helper and DialogColumns adds a
// prepared folder of known sizes and dates. The size formatter and the program's locale are tested
// without a dialog.
QString Absolute(const std::string& name) {
  return QString::fromStdString(std::filesystem::absolute(name).string());
}

// Looks the field up by the object name it has in Qt's own widget-based dialog. findChild gives
// null when no such child exists, for example with a native dialog.
QLineEdit* NameField(QWidget* dialog) {
  return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

class FileDialogs : public MainWindowTest {
 protected:
  // Opens the open dialog and types `typed` into its name field once the field
  // has the focus, key by key, then Enter; returns what an error box said.
  QString OpenByTyping(const QString& typed) {
    // Its text stays empty when no error box appears, so an empty return value means the open
    // succeeded. Declared before boxAnswer so that it is destroyed after it.
    ErrorBoxSeen box;
    auto boxAnswer = ExpectErrorBox(box);
    auto answer = std::make_unique<ModalAnswer>("QFileDialog", [&typed](QWidget* dialog) {
      QLineEdit* name = NameField(dialog);
      // Focus arrives through the event loop, so keys sent at once could meet the field before it
      // is ready to have its old name typed over.
      EXPECT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }, 2000));
      QTest::keyClicks(name, typed);
      QTest::keyClick(name, Qt::Key_Return);
      // When Enter leaves the dialog open, because the name was refused, rejecting it ends the
      // modal loop; otherwise trigger() would not return and the test would hang.
      if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
    Action("open1")->trigger();
    EXPECT_TRUE(answer->answered());
    return box.text;
  }
  QFileDialog* OpenDialog() const { return Child<QFileDialog>("OpenDialog1"); }
};

TEST_F(FileDialogs, ATypedPathReplacesTheNameTheDialogRemembers) {
  std::filesystem::create_directories("texts/old");
  WriteFileBytes("first.txt", "one");
  WriteFileBytes("texts/second.txt", "two");
  WriteFileBytes("texts/old/third.txt", "three");
  WriteFileBytes("texts/fourth.txt", "four");
  // The order matters, as one dialog serves the whole table. The third row leaves "texts" as the
  // current folder, so the bare "fourth.txt" resolves to texts/fourth.txt; straight after the
  // second row it would be sought in texts/old.
  const std::pair<QString, std::string> rows[] = {
      {Absolute("first.txt"), "one"},
      {Absolute("texts/old/third.txt"), "three"},  // the field holds first.txt
      {Absolute("texts/second.txt"), "two"},
      {QStringLiteral("fourth.txt"), "four"},  // a bare name, in the folder last opened from
  };
  for (const auto& [typed, text] : rows) {
    EXPECT_EQ(OpenByTyping(typed), QString()) << typed.toStdString();
    EXPECT_EQ(form1_->EditorText(), text) << typed.toStdString();
  }
  EXPECT_EQ(Edit("Edit1")->text(), Absolute("texts/fourth.txt"));
}

TEST_F(FileDialogs, TheSaveDialogOffersItsNameToBeTypedOver) {
  Memo1()->setPlainText(QStringLiteral("saved"));
  for (const char* name : {"other", "third"}) {
    QString offered;
    auto answer = std::make_unique<ModalAnswer>("QFileDialog", [&offered, name](QWidget* dialog) {
      QLineEdit* field = NameField(dialog);
      EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, 2000));
      // The selection is what the next key replaces. Reading the full "textout.txt" here shows
      // that the extension is selected too, so typing "other" leaves no ".txt" behind.
      offered = field->selectedText();
      QTest::keyClicks(field, QString::fromLatin1(name));
      QTest::keyClick(field, Qt::Key_Return);
    });
    Action("Saveas1")->trigger();
    ASSERT_TRUE(answer->answered());
    // The second pass is offered "other.txt", the name saved by the first with its suffix added.
    // The std::string makes this a comparison of text; two char pointers would compare addresses.
    EXPECT_EQ(offered, name == std::string("other") ? "textout.txt" : "other.txt");
    const std::string file = std::string(name) + ".txt";
    EXPECT_EQ(ReadFileBytes(file), "saved") << file;
    EXPECT_EQ(Edit("Edit2")->text(), Absolute(file));
  }
}

TEST(RussianFileSize, BytesWithTheirRussianFormThenUnits) {
  // The form follows the last digits: 2 to 4 take "байта", but 12 to 14 take "байт", hence 22
  // against 112. 1023 ends in 23 and is the last value in bytes; 3430 / 1024 is 3.35, shown as
  // 3,3.
  const std::pair<qint64, QString> rows[] = {
      {0, "0 байт"},    {1, "1 байт"},    {2, "2 байта"},        {4, "4 байта"},
      {5, "5 байт"},    {11, "11 байт"},  {12, "12 байт"},       {14, "14 байт"},
      {21, "21 байт"},  {22, "22 байта"}, {112, "112 байт"},     {1023, "1\u00a0023 байта"},
      {1024, "1,0 кБ"}, {3430, "3,3 кБ"}, {16 << 20, "16,0 МБ"},
  };
  // A default-constructed QLocale copies the process-wide default. It is put back at the end so
  // that later tests are not affected; the EXPECT in the loop lets a failing row still reach that
  // line.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  for (const auto& [bytes, text] : rows) EXPECT_EQ(RussianFileSize(bytes), text) << bytes;
  QLocale::setDefault(previous);
}

class DialogColumns : public FileDialogs {
 protected:
  // The base builds the window first, since OpenDialog() looks up one of its children.
  void SetUp() override {
    FileDialogs::SetUp();
    std::filesystem::create_directories("folder/sub");
    const std::pair<const char*, std::size_t> files[] = {{"folder/one.txt", 1},
                                                         {"folder/three.txt", 3},
                                                         {"folder/five.txt", 5},
                                                         {"folder/table.txt", 3430}};
    for (const auto& [name, size] : files) WriteFileBytes(name, std::string(size, 'x'));
    WriteFileBytes("folder/large.txt", "");
    // Extends the empty file to 16 MiB, 16,777,216 bytes, without writing that much data.
    ASSERT_EQ(truncate("folder/large.txt", 16 << 20), 0);
    // Taken as local time, so the dialog shows the same clock time in whatever zone the test runs.
    // Day 25 cannot be mistaken for a month.
    const QDateTime modified(QDate(2026, 12, 25), QTime(14, 2));
    const utimbuf times{modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
    // Stamped after the files are written and resized, because either would set the modification
    // time anew.
    for (const char* name : {"folder/one.txt", "folder/large.txt", "folder/sub"})
      ASSERT_EQ(utime(name, &times), 0) << name;
    OpenDialog()->setDirectory(Absolute("folder"));
  }
};

TEST_F(DialogColumns, SizesTypesAndDatesReadInRussianAndWhole) {
  QMap<QString, QStringList> shown;
  bool fits = false;
  QString widths;
  auto answer = std::make_unique<ModalAnswer>("QFileDialog", [&](QWidget* dialog) {
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    // QTreeView makes sizeHintForColumn protected while the base class has it public, so the call
    // goes through a base pointer.
    const QAbstractItemView* view = tree;
    QHeaderView* header = tree->header();
    // The file model fills in from another thread: rows may come before their details. Six rows
    // are the five files and "sub"; a non-empty type in the first row shows that details have
    // begun to arrive.
    const auto loaded = [tree] {
      const QModelIndex root = tree->rootIndex();
      return tree->model()->rowCount(root) == 6 &&
             !tree->model()->index(0, 2, root).data().toString().isEmpty();
    };
    EXPECT_TRUE(QTest::qWaitFor(loaded, 5000));
    QTest::qWait(200);  // the columns are fitted once the folder has loaded
    for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row) {
      QStringList cells;
      for (int column = 0; column < 4; ++column)
        cells << tree->model()->index(row, column, tree->rootIndex()).data().toString();
      shown[cells.front()] = cells;
    }
    fits = true;
    for (int column = 1; column < 4; ++column) {
      const int needed = view->sizeHintForColumn(column);
      // Collected for the failure message: "1:80/64 " would mean that column 1 is 80 pixels wide
      // and needs 64.
      widths +=
          QStringLiteral("%1:%2/%3 ").arg(column).arg(header->sectionSize(column)).arg(needed);
      fits = fits && header->sectionSize(column) >= needed;
    }
    // In viewport coordinates, so a right edge beyond the viewport's width means the date column
    // is cut off or needs scrolling.
    const int right = header->sectionViewportPosition(3) + header->sectionSize(3);
    widths += QStringLiteral("right %1 of %2").arg(right).arg(tree->viewport()->width());
    fits = fits && right <= tree->viewport()->width();
    fits = fits && dialog->screen()->availableGeometry().contains(dialog->frameGeometry());
    static_cast<QDialog*>(dialog)->reject();
  });
  Action("open1")->trigger();
  ASSERT_TRUE(answer->answered());
  // Asked of the MIME database because the wording depends on the installed one; the check below
  // rules out the untranslated English text.
  const QString textType = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
  EXPECT_NE(textType, QStringLiteral("plain text document")) << "the description in Russian";
  EXPECT_EQ(shown["one.txt"], (QStringList{"one.txt", "1 байт", textType, "25.12.2026 14:02"}));
  EXPECT_EQ(shown["three.txt"].value(1), QStringLiteral("3 байта"));
  EXPECT_EQ(shown["five.txt"].value(1), QStringLiteral("5 байт"));
  EXPECT_EQ(shown["table.txt"].value(1), QStringLiteral("3,3 кБ"));
  EXPECT_EQ(shown["large.txt"],
            (QStringList{"large.txt", "16,0 МБ", textType, "25.12.2026 14:02"}));
  EXPECT_EQ(shown["sub"], (QStringList{"sub", "", "Папка", "25.12.2026 14:02"}));
  EXPECT_TRUE(fits) << widths.toStdString();
}

TEST_F(DialogColumns, TheSidebarShowsItsPlacesWhole) {
  bool whole = false;
  auto answer = std::make_unique<ModalAnswer>("QFileDialog", [&](QWidget* dialog) {
    auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    QTest::qWait(200);
    const QAbstractItemView* view = sidebar;
    // The viewport leaves out the frame and any scroll bar, so this is the width in which the
    // widest place name has to fit.
    whole = sidebar->viewport()->width() >= view->sizeHintForColumn(0);
    static_cast<QDialog*>(dialog)->reject();
  });
  Action("open1")->trigger();
  ASSERT_TRUE(answer->answered());
  EXPECT_TRUE(whole);
}

TEST_F(FileDialogs, TheProgramsLocaleIsRussian) {
  EXPECT_EQ(QLocale().language(), QLocale::Russian);
  // Checks the default locale in use: a no-break space groups the thousands and a comma marks the
  // decimals.
  EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1\u00a0234,5"));
}

}  // namespace
