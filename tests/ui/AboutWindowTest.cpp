// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <filesystem>

#include "ContactLine.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "Unit3.h"

namespace {

// Checks the about window's look, popup menu and closing, and the contact line that one of its
// labels shows. The window tests each build their own TForm3 and find child widgets by object
// name; the label test walks a table of expected values. The contact line test needs no window: it
// lays out small install trees in a temporary folder and asks ContactLine about an executable path
// in each.
struct AboutLabel {
  const char* name;
  QPoint at;
  int pixelHeight;
  const char* text;
};

TEST(AboutWindow, CaptionGeometryColoursAndLabels) {
  TForm3 form3;
  EXPECT_FALSE(form3.isVisible()) << "created hidden";
  EXPECT_EQ(form3.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(form3.geometry(), QRect(165, 139, 487, 258));
  EXPECT_EQ(form3.palette().color(QPalette::Window), QColor(0, 128, 128));
  EXPECT_TRUE(form3.windowFlags() & Qt::WindowMaximizeButtonHint) << "an ordinary resizable window";
  const QImage programIcon = QIcon(QStringLiteral(":/art/sorvel.xpm")).pixmap(32).toImage();
  // Two null images compare equal, so a missing icon resource must fail here and not pass the
  // comparison below.
  EXPECT_FALSE(programIcon.isNull());
  EXPECT_EQ(form3.windowIcon().pixmap(32).toImage(), programIcon) << "the program's own icon";

  // Run from the build tree: the source tree's README.
  const std::string contact = "Problems: see " SORVEL_SOURCE_README;
  const AboutLabel labels[] = {
      {"Label1", {7, 7}, 23, "Made by the sorvel developers"},
      {"Label3", {111, 52}, 23, "Version 2.2"},
      {"Label4", {137, 98}, 19, contact.c_str()},
      {"Label2", {240, 134}, 23, "21 December 2026"},
  };
  for (const AboutLabel& l : labels) {
    auto* label = form3.findChild<QLabel*>(QString::fromLatin1(l.name));
    ASSERT_NE(label, nullptr) << l.name;
    EXPECT_EQ(label->pos(), l.at) << l.name;
    EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
    EXPECT_EQ(label->font().family(), QStringLiteral("Papyrus"));
    EXPECT_TRUE(label->font().bold() && label->font().italic()) << l.name;
    // At 96 pixels per inch a pixel is 0.75 point: a font of 17 points counts as 22.7 pixels,
    // within 1 of 23.
    EXPECT_NEAR(label->font().pointSizeF() / 0.75, l.pixelHeight, 1) << l.name;
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 0, 128));
  }
}

TEST(ContactLine, NamesTheReadmeThatComesWithTheExecutable) {
  namespace fs = std::filesystem;
  const TempDir dir;
  fs::create_directories("usr/bin");
  fs::create_directories("usr/share/doc/sorvel");
  fs::create_directories("build/bin");
  fs::create_directories("build/share/doc/sorvel");
  fs::create_directories("bare/bin");
  WriteFileBytes("usr/share/doc/sorvel/README.md", "installed");
  WriteFileBytes("tree-README.md", "tree");
  // The target is absolute because a relative one would be resolved from the link's own folder.
  // The expected line names the target, not the link.
  fs::create_symlink(dir.path() / "tree-README.md", "build/share/doc/sorvel/README.md");
  fs::create_directories("dangling/bin");
  fs::create_directories("dangling/share/doc/sorvel");
  fs::create_symlink(dir.path() / "gone.md", "dangling/share/doc/sorvel/README.md");
  // No file is made at the executable paths; the README is looked for relative to them. A missing
  // README and a dangling link both give the man page.
  const std::pair<std::string, std::string> rows[] = {
      {"usr/bin/sorvel", "Problems: see " + dir / "usr/share/doc/sorvel/README.md"},
      {"build/bin/sorvel", "Problems: see " + dir / "tree-README.md"},
      {"bare/bin/sorvel", "Problems: see man sorvel"},
      {"dangling/bin/sorvel", "Problems: see man sorvel"},
  };
  for (const auto& [executable, line] : rows) {
    EXPECT_EQ(ContactLine(QString::fromStdString(dir / executable)), QString::fromStdString(line))
        << executable;
  }
}

TEST(AboutWindow, PopupMenuExistsAndIsAttachedToNothing) {
  TForm3 form3;
  auto* menu = form3.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Quit"));
  EXPECT_EQ(form3.contextMenuPolicy(), Qt::DefaultContextMenu);
  // findChildren leaves out the form itself, hence the separate check above.
  for (QWidget* w : form3.findChildren<QWidget*>()) {
    EXPECT_NE(w->contextMenuPolicy(), Qt::CustomContextMenu) << w->objectName().toStdString();
  }
}

TEST(AboutWindow, ClosingHidesAndKeepsTheWindow) {
  TForm3 form3;
  form3.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form3));
  form3.move(200, 150);
  // Taken after the move, so reopening must give the moved place and not the initial one.
  const QRect where = form3.geometry();
  EXPECT_TRUE(form3.close());
  EXPECT_FALSE(form3.isVisible());
  form3.show();
  EXPECT_EQ(form3.geometry(), where);
}

}  // namespace
