// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "ModalAnswer.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "Unit1.h"
#include "Unit3.h"

// The real windows, created in a folder of the test's own that holds
// `TableFile()` as "tab.txt", with a temporary folder of their own.
class MainWindowTest : public testing::Test {
 protected:
  // The "tab.txt" the program starts with; none when empty.
  virtual std::optional<std::string> TableFile() const { return "2\r\nab\r\nbc\r\n"; }

  void SetUp() override {
    std::filesystem::create_directory(dir_.path() / "tmp");
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    if (TableFile()) WriteFileBytes("tab.txt", *TableFile());
    {
      auto answer = ExpectErrorBox(startupBox_);
      form1_ = std::make_unique<TForm1>();
    }
    form3_ = std::make_unique<TForm3>();
    form1_->SetAboutWindow(form3_.get());
    form1_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1_.get()));
  }

  void TearDown() override {
    form1_.reset();
    form3_.reset();
    EXPECT_EQ(CountTempFiles(""), 0) << "a file was left in the temporary folder";
    unsetenv("TMPDIR");
  }

  template <class W>
  W* Child(const char* name) const {
    W* child = form1_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QPlainTextEdit* Memo1() const { return Child<QPlainTextEdit>("Memo1"); }
  QLineEdit* Edit(const char* name) const { return Child<QLineEdit>(name); }
  QAction* Action(const char* name) const { return Child<QAction>(name); }

  TempDir dir_;
  ErrorBoxSeen startupBox_;  // what an error box showed while Form1 was created
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm3> form3_;
};
