// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QMessageBox>
#include <stdexcept>

#include "ModalAnswer.h"
#include "Shell.h"
#include "io/Failure.h"

namespace {

// Checks the helpers around the windows: the title made from the executable's path, the closing
// full stop of error texts, the error box itself and RunGuarded, which turns an exception into
// that box. The first two run through tables of input and result. The others call ExpectErrorBox
// before the code under test, because the box is modal and must be answered while it is open; what
// it held is then read from ErrorBoxSeen.
TEST(ApplicationTitle, FromTheExecutablesName) {
  // The folder goes, and so does everything from the first dot: "My.Tool.v2" gives "My" and
  // ".hidden" gives nothing. The first character keeps its case and the rest become lower case, so
  // "PROJECT1.EXE" gives "Project1" but "sorvel" stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/sorvel", "sorvel"},
      {"C:/Tools/PROJECT1.EXE", "Project1"},
      {"/opt/My.Tool.v2", "My"},
      {"/x/ÄБВГ", "Äбвг"},
      {"/x/.hidden", ""},
  };
  for (const auto& [path, title] : cases) {
    EXPECT_EQ(ApplicationTitleFromExecutable(QString::fromUtf8(path)), QString::fromUtf8(title))
        << path;
  }
}

TEST(ErrorBoxText, PeriodAfterALastCharacterAboveFullStop) {
  // Only the code of the last character counts: above 46, the full stop itself, one is added. So
  // "/" gets one, while "-" and ")" (41) do not, and an empty text stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"File not found", "File not found."},
      {"I/O error 105", "I/O error 105."},
      {"Ends with a period.", "Ends with a period."},
      {"Cannot open file /tmp/x/", "Cannot open file /tmp/x/."},  // "/" is 47
      {"dash-", "dash-"},                                         // "-" is 45
      {"(bracket)", "(bracket)"},
      {"Кириллица", "Кириллица."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) {
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(message)), QString::fromUtf8(shown)) << message;
  }
}

TEST(ShowErrorBox, ModalCriticalBoxWithTheTitleAndOneOk) {
  ErrorBoxSeen seen;
  auto answer = ExpectErrorBox(seen);
  ShowErrorBox(QStringLiteral("Disk full"));
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.title, ApplicationTitle());
  // The literal keeps the comparison above from passing with two empty titles.
  EXPECT_EQ(seen.title, QStringLiteral("shell_tests"));
  EXPECT_EQ(seen.text, QStringLiteral("Disk full."));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, 1);
}

TEST(RunGuarded, AFailureOfAHandlerEndsInTheErrorBoxAndTheRestRuns) {
  ErrorBoxSeen seen;
  auto answer = ExpectErrorBox(seen);
  bool after = false;
  RunGuarded([&] {
    throw sorvel::IoError(sorvel::kIoAccessDenied);
    after = true;  // never reached
  });
  // The throw leaves the handler at once, yet RunGuarded returns normally and the test goes on.
  EXPECT_FALSE(after);
  EXPECT_EQ(seen.text, QStringLiteral("File access denied."));

  ErrorBoxSeen other;
  auto second = ExpectErrorBox(other);
  // An exception from outside the program's own error types must end in the box too, with its
  // what() text.
  RunGuarded([] { throw std::logic_error("platform failure"); });
  EXPECT_EQ(other.text, QStringLiteral("platform failure."));
}

}  // namespace
