// SPDX-License-Identifier: GPL-3.0-or-later
// Run on a 1280x1024 screen at twice the scale: 640x512 to the windows.
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

#include "MainWindowFixture.h"
#include "OuterGeometry.h"

namespace {

// Checks that windows stay within the available part of a screen, first with FrameOnScreen on
// plain rectangles, then with the main and About windows on a real small screen. The table needs
// no particular screen, but the window tests rely on 640 by 512 and the first of them stops if the
// scale is different. The main window is cut down to the screen, while the About window fits and
// is only moved.
TEST(FrameOnScreen, KeepsWhatFitsAndClampsWhatDoesNot) {
  struct Row {
    const char* name;
    QRect outer, available, expected;
  };
  const QRect main(-4, -4, 808, 575);
  // Each axis is handled on its own: a width of 808 does not fit 800, so x becomes 0 and the width
  // 800, while 575 fits 600 and y stays at -4. A size that fits but runs past the far edge is
  // moved back: 640 - 487 = 153 and 300 - 258 = 42.
  const Row rows[] = {
      {"fits, hanging over the top left", main, {0, 0, 1024, 768}, main},
      {"fits a screen just wide enough", main, {0, 0, 810, 600}, main},
      {"too wide and too high", main, {0, 0, 640, 512}, {0, 0, 640, 512}},
      {"too wide only", main, {0, 0, 800, 600}, {0, -4, 800, 575}},
      {"a panel at the top", main, {0, 30, 1024, 500}, {-4, 30, 808, 500}},
      {"a second screen", main, {1024, 0, 640, 480}, {1024, 0, 640, 480}},
      {"runs past the right", {165, 139, 487, 258}, {0, 0, 640, 512}, {153, 139, 487, 258}},
      {"runs past the bottom", {65, 139, 487, 258}, {0, 0, 640, 300}, {65, 42, 487, 258}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(FrameOnScreen(row.outer, row.available), row.expected) << row.name;
}

class SmallScreen : public MainWindowTest {};

TEST_F(SmallScreen, TheMainWindowKeepsItsTitleAndStatusBarOnTheScreen) {
  const QRect screen = form1_->screen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(640, 512)) << "the scale of this test";
  EXPECT_EQ(form1_->frameGeometry(), screen);
  auto* status = Child<QStatusBar>("StatusBar1");
  // The status bar's corner is mapped to global coordinates because the screen rectangle is
  // global.
  EXPECT_TRUE(screen.contains(QRect(status->mapToGlobal(QPoint(0, 0)), status->size())));
  EXPECT_GT(Memo1()->height(), 100) << "the editor follows the height";
  EXPECT_LT(Memo1()->geometry().bottom(), status->geometry().top());
}

TEST_F(SmallScreen, TheAboutWindowMovesBackOntoTheScreen) {
  form3_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form3_.get()));
  // Gives a move that follows the first showing time to take effect before the frame is read.
  QTest::qWait(100);
  const QRect screen = form3_->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(form3_->frameGeometry())) << form3_->frameGeometry().x();
  // The size must stay as designed, since 487 by 258 fits the screen and only the position has to
  // change.
  EXPECT_EQ(form3_->frameGeometry().size(), QSize(487, 258));
  form3_->hide();
}

}  // namespace
