// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>

#include "MainWindowFixture.h"

namespace {

// Checks the opening of a file named at program start, which takes effect only once the event loop
// runs; the tests therefore compare the window before and after waiting. Success fills the editor
// and puts the absolute path into Edit1, while failure shows an error box and leaves text, path
// and window alone. Absolute resolves a name against the current directory, as the expected paths
// need.
QString Absolute(const std::string& name) {
  return QString::fromStdString(std::filesystem::absolute(name).string());
}

class FileAtStart : public MainWindowTest {};

TEST_F(FileAtStart, OpensOnceTheLoopRunsAsTheOpenCommandDoes) {
  WriteFileBytes("letter.txt", "one\ntwo");
  form1_->OpenFileAtStart(QStringLiteral("letter.txt"));
  EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("?")) << "not before the event loop";
  QTest::qWait(0);
  // The file has a bare line feed, but the editor's bytes have CR LF between lines.
  EXPECT_EQ(form1_->EditorText(), "one\r\ntwo");
  EXPECT_EQ(Edit("Edit1")->text(), Absolute("letter.txt"));

  QString offered;
  auto answer = std::make_unique<ModalAnswer>("QFileDialog", [&offered](QWidget* dialog) {
    offered = static_cast<QFileDialog*>(dialog)->selectedFiles().value(0);
    static_cast<QFileDialog*>(dialog)->reject();
  });
  Action("open1")->trigger();
  EXPECT_EQ(offered, Absolute("letter.txt")) << "the open dialog offers it next";
}

TEST_F(FileAtStart, AFileThatCannotBeOpenedIsReportedAndTheWindowStays) {
  Memo1()->setPlainText(QStringLiteral("kept"));
  ErrorBoxSeen seen;
  auto box = ExpectErrorBox(seen);
  form1_->OpenFileAtStart(QStringLiteral("missing.txt"));
  // Returns as soon as the box was seen and gives up after two seconds.
  EXPECT_TRUE(QTest::qWaitFor([&seen] { return seen.shown; }, 2000));
  EXPECT_EQ(seen.text, "Cannot open file " + Absolute("missing.txt") + ".");
  EXPECT_EQ(form1_->EditorText(), "kept");
  EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("?"));
  EXPECT_TRUE(form1_->isVisible());
}

}  // namespace
