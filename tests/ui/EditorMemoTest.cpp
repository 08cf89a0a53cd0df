// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <string>

#include "EditorMemo.h"
#include "EditorPieces.h"

namespace {

using namespace std::string_literals;

// Tests that EditorMemo returns the bytes it was given, or the edited ones, although it lays a
// long line out as several text blocks, the pieces. A break between pieces takes one cursor
// position like any block end, but must not appear as a line end in the bytes, on the clipboard or
// after undo. The tests load text with SetEditorBytes, edit by keys, cursor or clipboard, and
// compare EditorBytes with the expected text, mostly through Same. The fixture gives each test a
// fresh, shown memo.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Where two long texts part, instead of both texts.
testing::AssertionResult Same(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // If one text is the start of the other, `at` is the shorter size; substr at exactly the size
  // gives an empty string and does not throw.
  return testing::AssertionFailure()
         << "sizes " << actual.size() << " and " << expected.size() << ", first difference at "
         << at << ": " << testing::PrintToString(actual.substr(at, 12)) << " instead of "
         << testing::PrintToString(expected.substr(at, 12));
}

class EditorMemoTest : public testing::Test {
 protected:
  void SetUp() override {
    memo_.resize(618, 234);
    memo_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo_));
  }
  // QTextBlock::length counts the block separator, so an empty block has length 1 and counts as 0
  // here.
  int LongestBlock() const {
    int longest = 0;
    for (QTextBlock b = memo_.document()->begin(); b.isValid(); b = b.next())
      longest = std::max(longest, b.length() - 1);
    return longest;
  }
  // textCursor() returns a copy; the move takes effect only with setTextCursor. Positions count
  // one for each block break.
  void PlaceCursor(int position) {
    QTextCursor cursor = memo_.textCursor();
    cursor.setPosition(position);
    memo_.setTextCursor(cursor);
  }

  EditorMemo memo_;
};

TEST_F(EditorMemoTest, EditorBytesComeBackExactlyAndNoBlockIsLong) {
  // Bytes 1 to 255 without CR and LF, 253 in all. In this order those from 128 up are not valid
  // UTF-8, so a text conversion that loses bytes would show.
  std::string everyByte;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') everyByte.push_back(static_cast<char>(b));
  const std::string cases[] = {
      "",
      "a",
      "\r\n",
      "a\r\nb\r\n",
      "\r\n\r\n\r\nx",
      std::string(100000, 'a'),                      // no break opportunity at all
      Repeat("word ", 30000),                        // a long line of words
      Repeat(everyByte, 200),                        // every byte in one long line
      Repeat(std::string(79, 'a') + "\r\n", 20000),  // many short lines
      std::string(9000, 'x') + "\r\n" + std::string(9000, 'y') + "\r\n\r\n",
      Repeat(std::string(kPieceChars - 1, 'q') + "\r\n", 5),
  };
  for (const std::string& bytes : cases) {
    memo_.SetEditorBytes(bytes);
    EXPECT_TRUE(Same(memo_.EditorBytes(), bytes)) << bytes.substr(0, 40);
    // A block may also gather several short lines, so the bound here is wider than one piece.
    EXPECT_LE(LongestBlock(), kPieceChars + kGatherChars) << bytes.substr(0, 40);
  }
  memo_.SetEditorBytes(std::string(100000, 'a'));
  EXPECT_GT(memo_.document()->blockCount(), 20) << "a long line is laid out in pieces";
  // A single line has nothing to gather, so the plain piece length is the bound.
  EXPECT_LE(LongestBlock(), kPieceChars);
}

TEST_F(EditorMemoTest, PiecesOfALineAreCutAfterASpaceWhereOneIsNear) {
  memo_.SetEditorBytes(Repeat("word ", 3000));
  const QTextBlock first = memo_.document()->begin();
  EXPECT_TRUE(first.text().endsWith(u' '));
  EXPECT_TRUE(first.next().text().startsWith(QStringLiteral("word")));
}

TEST_F(EditorMemoTest, CopyAndPasteKeepALongLineOneLine) {
  // 20000 characters with spaces, then 10000 without: cuts fall both after spaces and inside a run
  // of letters.
  const std::string line = Repeat("abc ", 5000) + std::string(10000, 'z');
  memo_.SetEditorBytes(line + "\r\nnext");
  memo_.selectAll();
  memo_.copy();
  EXPECT_TRUE(Same(QApplication::clipboard()->text().toStdString(), line + "\nnext"));

  memo_.SetEditorBytes("");
  memo_.paste();
  EXPECT_TRUE(Same(memo_.EditorBytes(), line + "\r\nnext"));
  EXPECT_LE(LongestBlock(), kPieceChars) << "pasted text is laid out in pieces too";
  // The cursor stands at the end after the first paste, so the second joins on to "next" with no
  // line end between.
  memo_.paste();
  EXPECT_TRUE(Same(memo_.EditorBytes(), line + "\r\nnext" + line + "\r\nnext"));
}

TEST_F(EditorMemoTest, EditsAtAndAroundPieceBreaksChangeOnlyWhatTheyTouch) {
  const std::string line(3 * kPieceChars, 'a');
  // The first piece fills positions 0 to kPieceChars - 1, so atBreak is just before the break and
  // atBreak + 1 is the start of the second piece.
  const int atBreak = static_cast<int>(kPieceChars);  // the first break's position
  const std::string split = line.substr(0, kPieceChars) + "\r\n" + line.substr(kPieceChars);
  const std::string splitInside = line.substr(0, 10) + "\r\n" + line.substr(10);
  struct Edit {
    const char* name;
    int position;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::string expected;
  } edits[] = {
      {"Enter at a break", atBreak, Qt::Key_Return, {}, split},
      {"Enter after a break", atBreak + 1, Qt::Key_Return, {}, split},
      {"Enter inside a piece", 10, Qt::Key_Return, {}, splitInside},
      {"Backspace after a break", atBreak + 1, Qt::Key_Backspace, {}, line.substr(1)},
      {"Shift+Backspace after a break", atBreak + 1, Qt::Key_Backspace, Qt::ShiftModifier,
       line.substr(1)},
      {"Delete before a break", atBreak, Qt::Key_Delete, {}, line.substr(1)},
      {"keypad Delete before a break", atBreak, Qt::Key_Delete, Qt::KeypadModifier, line.substr(1)},
      {"a letter before a break", 0, Qt::Key_B, {}, "b" + line},
  };
  // Backspace and Delete must take a letter across the break, not just the break itself. The
  // letters are all the same, so line.substr(1) stands for the line short of any one of them.
  for (const Edit& edit : edits) {
    memo_.SetEditorBytes(line);
    ASSERT_EQ(memo_.document()->findBlock(atBreak + 1).position(), atBreak + 1)
        << "layout as assumed";
    PlaceCursor(edit.position);
    QTest::keyClick(&memo_, edit.key, edit.modifiers);
    EXPECT_TRUE(Same(memo_.EditorBytes(), edit.expected)) << edit.name;
    // One undo must take back the whole edit, including any new layout of the pieces it caused.
    QTest::keyClick(&memo_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Same(memo_.EditorBytes(), line)) << edit.name << ", undone";
  }
}

TEST_F(EditorMemoTest, UndoAndRedoOfARemovalAcrossAPieceBreakKeepTheLineOneLine) {
  const std::string line = std::string(kPieceChars, 'a') + std::string(kPieceChars, 'b');
  memo_.SetEditorBytes(line);
  memo_.insertPlainText(QStringLiteral("x"));  // an earlier step to undo into
  QTextCursor cursor = memo_.textCursor();
  cursor.setPosition(static_cast<int>(kPieceChars) - 2);
  cursor.setPosition(static_cast<int>(kPieceChars) + 4, QTextCursor::KeepAnchor);
  memo_.setTextCursor(cursor);
  QTest::keyClick(&memo_, Qt::Key_Delete);
  // Six positions are selected, one of them the break, so five letters go: three a and two b. The
  // x in front shifts the letters by one.
  const std::string removed = "x" + line.substr(0, kPieceChars - 3) + line.substr(kPieceChars + 2);
  ASSERT_TRUE(Same(memo_.EditorBytes(), removed));
  QTest::keyClick(&memo_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Same(memo_.EditorBytes(), "x" + line)) << "the break came back as a piece break";
  QTest::keyClick(&memo_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Same(memo_.EditorBytes(), removed)) << "redone";
  QTest::keyClick(&memo_, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&memo_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Same(memo_.EditorBytes(), line)) << "back to the opened text";
}

// Undo and redo of a change that took a break between pieces with it bring
// the break back as what it was, no line end.
TEST_F(EditorMemoTest, UndoOfASelectionAcrossAPieceBreakKeepsTheLineOneLine) {
  const std::string line(3 * kPieceChars, 'a');
  const int atBreak = static_cast<int>(kPieceChars);
  for (Qt::Key key : {Qt::Key_Delete, Qt::Key_B}) {
    memo_.SetEditorBytes(line);
    QTextCursor cursor = memo_.textCursor();
    cursor.setPosition(atBreak - 2);
    cursor.setPosition(atBreak + 3, QTextCursor::KeepAnchor);
    memo_.setTextCursor(cursor);
    QTest::keyClick(&memo_, key);
    const std::string edited = memo_.EditorBytes();
    // Five positions are selected, one of them the break: four letters go, and the comparison adds
    // 1 when a typed letter replaces them.
    EXPECT_EQ(edited.size(), line.size() - 4 + (key == Qt::Key_B)) << key;
    memo_.undo();
    EXPECT_TRUE(Same(memo_.EditorBytes(), line)) << key << ", undone";
    memo_.redo();
    EXPECT_TRUE(Same(memo_.EditorBytes(), edited)) << key << ", redone";
  }
}

TEST_F(EditorMemoTest, RedoOfAPastedLongLineKeepsItOneLine) {
  const std::string line(3 * kPieceChars, 'a');
  memo_.SetEditorBytes("x\r\ny");
  PlaceCursor(1);
  QApplication::clipboard()->setText(QString::fromLatin1(line));
  memo_.paste();
  const std::string pasted = "x" + line + "\r\ny";
  ASSERT_TRUE(Same(memo_.EditorBytes(), pasted));
  // The paste, pieces and all, must be one undo step.
  memo_.undo();
  EXPECT_TRUE(Same(memo_.EditorBytes(), "x\r\ny"));
  memo_.redo();
  EXPECT_TRUE(Same(memo_.EditorBytes(), pasted));
}

}  // namespace
