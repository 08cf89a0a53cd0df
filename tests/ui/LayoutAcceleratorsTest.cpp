// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "LayoutAccelerators.h"

namespace {

// Alt with a Russian letter, its key the Latin one of the same key, as X11
// offers it to the shortcuts besides the letter itself.
void RussianAltChord(QWidget* to, Qt::Key latinKey, QChar letter) {
  QTest::sendKeyEvent(QTest::Click, to, latinKey, QString(letter), Qt::AltModifier);
}

TEST(LayoutAccelerators, LabelsAndSharedLettersAsQtHandlesThem) {
  MatchAltChordsByLayoutLetter();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* name = new QLabel(QStringLiteral("&Имя:"));
  auto* field = new QLineEdit;
  name->setBuddy(field);
  auto* yes = new QPushButton(QStringLiteral("&Да"));
  auto* further = new QPushButton(QStringLiteral("&Дальше"));
  auto* bold = new QPushButton(QStringLiteral("&Bold"));  // Latin: left to Qt
  for (QWidget* w : QList<QWidget*>{name, field, yes, further, bold}) layout->addWidget(w);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QSignalSpy yesClicks(yes, &QPushButton::clicked);
  QSignalSpy furtherClicks(further, &QPushButton::clicked);
  QSignalSpy boldClicks(bold, &QPushButton::clicked);

  bold->setFocus();
  RussianAltChord(bold, Qt::Key_B, u'и');
  EXPECT_EQ(QApplication::focusWidget(), field) << "the label's buddy takes the focus";

  RussianAltChord(field, Qt::Key_L, u'д');
  EXPECT_EQ(QApplication::focusWidget(), yes) << "a shared letter moves the focus";
  RussianAltChord(yes, Qt::Key_L, u'д');
  EXPECT_EQ(QApplication::focusWidget(), further);
  RussianAltChord(further, Qt::Key_L, u'д');
  EXPECT_EQ(QApplication::focusWidget(), yes) << "and round again";

  field->setFocus();
  RussianAltChord(field, Qt::Key_B, u'ж');  // no accelerator carries Ж
  QTest::qWait(300);                        // a press would show by now
  EXPECT_EQ(yesClicks.count() + furtherClicks.count() + boldClicks.count(), 0);
  EXPECT_EQ(field->text(), QString()) << "no letter typed";
}

}  // namespace
