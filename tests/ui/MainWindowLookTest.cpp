// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QTemporaryDir>

#include "MainWindowFixture.h"
#include "QtTranslation.h"

namespace {

// Checks the parts of the look that depend on the surroundings of the program: colours under a
// dark desktop palette and the language of Qt's own dialogs. DarkDesktop sets an application-wide
// palette before the base fixture's set-up and puts the default one back after its tear-down, so
// the order of those calls matters and later tests do not inherit the dark colours. The colours
// are compared both in the palettes and in grabbed pixels, since a style may paint something else
// than the palette says.
class DarkDesktop : public MainWindowTest {
 protected:
  void SetUp() override {
    QPalette dark(QColor(0x35, 0x35, 0x35));  // window colour; the rest derived
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    QApplication::setPalette(QPalette());
  }
};

TEST_F(DarkDesktop, EditorAndFieldsKeepBlackTextOnALightBackground) {
  Memo1()->setPlainText(QStringLiteral("text"));
  for (const char* name : {"Memo1", "Edit1", "Edit2", "Edit3"}) {
    auto* field = Child<QWidget>(name);
    // Both groups are compared because a field changes from one to the other when its window gains
    // or loses activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      EXPECT_EQ(field->palette().color(group, QPalette::Base), QColor(Qt::white)) << name;
      EXPECT_EQ(field->palette().color(group, QPalette::Text), QColor(Qt::black)) << name;
    }
  }
  // As painted: the editor's surface away from its text is white.
  const QImage memo = Memo1()->viewport()->grab().toImage();
  // The sample point is halfway across and 10 pixels above the bottom, far from the single short
  // line at the top left.
  EXPECT_EQ(memo.pixelColor(memo.width() / 2, memo.height() - 10), QColor(Qt::white));
  const QImage edit = Edit("Edit2")->grab().toImage();
  EXPECT_EQ(edit.pixelColor(edit.width() - 10, edit.height() / 2), QColor(Qt::white));
}

class RussianDialogs : public MainWindowTest {};

TEST_F(RussianDialogs, TheOpenDialogSpeaksRussian) {
  QStringList buttons;
  // Must exist before the action is triggered, because the dialog is modal and has to be answered
  // while trigger() is still running.
  auto answer = std::make_unique<ModalAnswer>("QFileDialog", [&](QWidget* modal) {
    // The accelerator ampersand is removed, so that "&Открыть" compares as "Открыть".
    for (QAbstractButton* button : modal->findChild<QDialogButtonBox*>()->buttons())
      buttons << button->text().remove(u'&');
    static_cast<QFileDialog*>(modal)->reject();
  });
  Action("open1")->trigger();
  ASSERT_TRUE(answer->answered());
  EXPECT_TRUE(buttons.contains(QStringLiteral("Открыть"))) << buttons.join(u',').toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join(u',').toStdString();
}

TEST(QtTranslation, AMissingFileInstallsNothingAndIsNoError) {
  const QTemporaryDir empty;
  EXPECT_FALSE(LoadQtRussianTranslation(empty.path()));
  EXPECT_TRUE(LoadQtRussianTranslation()) << "Qt's own folder holds it (qt6-translations-l10n)";
}

}  // namespace
