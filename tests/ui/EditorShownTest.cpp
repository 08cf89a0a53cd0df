// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor shows of its pieces: its visual lines (the lines of each
// block's QTextLayout), where each of them ends, and the continuation mark
// drawn at a piece end.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "EditorMemo.h"
#include "EditorPieces.h"

namespace {

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The editor with the geometry a test needs to find a line on screen.
class ShownMemo : public EditorMemo {
 public:
  using EditorMemo::blockBoundingGeometry;
  using EditorMemo::contentOffset;
};

enum class End { kWrap, kLineEnd, kPieceEnd, kTextEnd };

struct ShownLine {
  QTextBlock block;
  int number = 0;  // in the block's layout
  QString text;    // without the line separator that ends it
  End end = End::kWrap;
};

// Every visual line of the document; whether one that ends a block ends a
// line of the text is read from the editor bytes.
std::vector<ShownLine> ShownLines(const ShownMemo& memo) {
  const std::string bytes = memo.EditorBytes();
  std::size_t at = 0;
  std::vector<ShownLine> lines;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
    memo.document()->documentLayout()->blockBoundingRect(block);  // lays the block out
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      ShownLine shown{block, i, block.text().mid(line.textStart(), line.textLength())};
      if (shown.text.endsWith(QChar::LineSeparator)) {
        shown.text.chop(1);
        shown.end = End::kLineEnd;
      }
      at += static_cast<std::size_t>(shown.text.size()) + (shown.end == End::kLineEnd ? 2 : 0);
      if (i == layout->lineCount() - 1) {
        if (!block.next().isValid()) {
          shown.end = End::kTextEnd;
        } else if (bytes.compare(at, 2, "\r\n") == 0) {
          shown.end = End::kLineEnd;
          at += 2;
        } else {
          shown.end = End::kPieceEnd;
        }
      }
      lines.push_back(shown);
    }
  }
  return lines;
}

// The text as shown: "\n" where a visual line ends a line, "|" where it ends
// a piece, nothing where it wraps.
std::string Shown(const ShownMemo& memo) {
  std::string shown;
  for (const ShownLine& line : ShownLines(memo)) {
    shown += line.text.toStdString();
    if (line.end == End::kLineEnd) shown += '\n';
    if (line.end == End::kPieceEnd) shown += '|';
  }
  return shown;
}

class EditorShownTest : public testing::Test {
 protected:
  void SetUp() override {
    memo_.resize(618, 234);
    memo_.setCursorWidth(0);  // the caret would stand where the mark goes
    memo_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo_));
  }

  // The room right after the end of a visual line, one line high and as wide,
  // in viewport coordinates.
  QRect RoomAfter(const ShownLine& shown) const {
    const QTextLine line = shown.block.layout()->lineAt(shown.number);
    const qreal end =
        std::min(line.cursorToX(line.textStart() + line.textLength()), line.x() + line.width());
    const QPointF block =
        memo_.blockBoundingGeometry(shown.block).translated(memo_.contentOffset()).topLeft();
    return QRectF(block.x() + end, block.y() + line.y(), line.height(), line.height())
        .toAlignedRect();
  }

  // Pixels in `room` that are not the background, the first column left out
  // (the last letter's edge may reach it).
  int InkIn(const QImage& image, QRect room) const {
    const QRgb background = memo_.palette().color(QPalette::Base).rgb();
    room = room.adjusted(1, 0, 0, 0).intersected(image.rect());
    int ink = 0;
    for (int y = room.top(); y <= room.bottom(); ++y)
      for (int x = room.left(); x <= room.right(); ++x) ink += image.pixel(x, y) != background;
    return ink;
  }

  ShownMemo memo_;
};

TEST_F(EditorShownTest, OnlyALineLongerThanAPieceIsCutAndEachPieceStartsWithItsLine) {
  const std::size_t piece = kPieceChars, rest = 9000 - 2 * piece;
  const std::string x(9000, 'x'), y(9000, 'y'), q(piece - 1, 'q'), a(piece, 'a');
  // 1000 words of 5 letters: the piece is cut after the last space that fits.
  const std::size_t wordsInPiece = piece / 5;
  const std::string words = Repeat("word ", 1000), firstPiece = Repeat("word ", wordsInPiece),
                    restOfWords = Repeat("word ", 1000 - wordsInPiece);
  const struct {
    std::string bytes, shown;
  } cases[] = {
      {"", ""},
      {"a\r\n\r\nb", "a\n\nb"},
      {Repeat(std::string(79, 'm') + "\r\n", 60), Repeat(std::string(79, 'm') + "\n", 60)},
      {Repeat(q + "\r\n", 5), Repeat(q + "\n", 5)},
      {a + "\r\n" + a, a + "\n" + a},
      {a + "b", a + "|b"},
      {x + "\r\n" + y, x.substr(0, piece) + "|" + x.substr(0, piece) + "|" + x.substr(0, rest) +
                           "\n" + y.substr(0, piece) + "|" + y.substr(0, piece) + "|" +
                           y.substr(0, rest)},
      {words + "\r\n" + words,
       firstPiece + "|" + restOfWords + "\n" + firstPiece + "|" + restOfWords},
  };
  for (const auto& c : cases) {
    memo_.SetEditorBytes(c.bytes);
    EXPECT_EQ(Shown(memo_), c.shown) << c.bytes.substr(0, 20);
  }
}

TEST_F(EditorShownTest, SixtyLinesOfSeventyNineLettersAreShownAsSixtyLines) {
  const QString line(79, u'm');
  memo_.resize(memo_.fontMetrics().horizontalAdvance(line) * 3 / 2, 234);
  memo_.SetEditorBytes(Repeat(line.toStdString() + "\r\n", 59) + line.toStdString());
  const std::vector<ShownLine> lines = ShownLines(memo_);
  ASSERT_EQ(lines.size(), 60u);
  for (const ShownLine& shown : lines) {
    EXPECT_EQ(shown.text, line) << "visual line " << &shown - lines.data();
    EXPECT_EQ(shown.end, &shown == &lines.back() ? End::kTextEnd : End::kLineEnd);
  }
}

TEST_F(EditorShownTest, NoEmptyLineIsShownAfterALineThatFillsABlock) {
  const std::string q(kPieceChars - 1, 'q');
  memo_.SetEditorBytes(Repeat(q + "\r\n", 5));
  const std::vector<ShownLine> lines = ShownLines(memo_);
  for (const ShownLine& shown : lines)
    EXPECT_FALSE(shown.text.isEmpty() && &shown != &lines.back())
        << "visual line " << &shown - lines.data();

  // Typing at the start of the line shown after the first line end.
  const auto firstEnd = std::find_if(lines.begin(), lines.end(),
                                     [](const ShownLine& l) { return l.end == End::kLineEnd; });
  ASSERT_NE(firstEnd + 1, lines.end());
  const ShownLine& second = *(firstEnd + 1);
  QTextCursor cursor = memo_.textCursor();
  cursor.setPosition(second.block.position() +
                     second.block.layout()->lineAt(second.number).textStart());
  memo_.setTextCursor(cursor);
  QTest::keyClick(&memo_, Qt::Key_X);
  EXPECT_EQ(memo_.EditorBytes(), q + "\r\nx" + q + "\r\n" + Repeat(q + "\r\n", 3));
  EXPECT_EQ(Shown(memo_), q + "\nx" + q + "\n" + Repeat(q + "\n", 3)) << "shown as saved";
}

// At every visual line on screen, a mark stands right after the text where a
// piece ends, and nowhere else: not at a line end, not where a line wraps.
TEST_F(EditorShownTest, APieceEndCarriesAContinuationMarkAndALineEndNone) {
  const std::string cases[] = {
      std::string(3 * kPieceChars, 'a'),                       // a run of letters
      Repeat("word ", 2000) + "\r\n" + Repeat("word ", 2000),  // prose
      std::string(kPieceChars + 10, 'b') + "\r\nshort\r\n" + std::string(kPieceChars, 'c'),
  };
  for (const std::string& bytes : cases) {
    memo_.SetEditorBytes(bytes);
    const std::vector<ShownLine> lines = ShownLines(memo_);
    int marksSeen = 0;
    for (const ShownLine& blockEnd : lines) {
      if (blockEnd.end == End::kWrap) continue;
      QTextCursor cursor = memo_.textCursor();
      cursor.setPosition(blockEnd.block.position() + blockEnd.block.length() - 1);
      memo_.setTextCursor(cursor);
      memo_.ensureCursorVisible();
      const QImage image = memo_.viewport()->grab().toImage();
      for (const ShownLine& shown : lines) {
        const QRect room = RoomAfter(shown);
        if (room.top() < 0 || room.bottom() >= image.height()) continue;  // not wholly on screen
        const int ink = InkIn(image, room);
        if (shown.end == End::kPieceEnd) {
          EXPECT_GT(ink, 0) << "no mark at a piece end: " << shown.text.right(10).toStdString();
          marksSeen += ink > 0;
        } else {
          EXPECT_EQ(ink, 0) << "a mark where the text does not go on: "
                            << shown.text.right(10).toStdString();
        }
      }
    }
    EXPECT_GT(marksSeen, 0) << bytes.substr(0, 20);
    for (const ShownLine& shown : lines) {
      const QTextLine line = shown.block.layout()->lineAt(shown.number);
      const int markWidth =
          QFontMetrics(shown.block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
      ASSERT_LE(line.x() + line.width() + markWidth, memo_.viewport()->width())
          << "the room for a mark at the end of a full line lies inside the editor";
    }
  }
}

// Enter where a piece ends or the next one starts makes that break a line
// end, so no empty piece is shown between the two lines.
TEST_F(EditorShownTest, EnterAtAPieceBreakMakesItALineEnd) {
  const std::string line(3 * kPieceChars, 'a');
  const int atBreak = static_cast<int>(kPieceChars);
  const std::string piece(kPieceChars, 'a');
  const struct {
    const char* name;
    int position;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } presses[] = {
      {"Enter at a piece end", atBreak, Qt::Key_Return, {}},
      {"Enter at a piece start", atBreak + 1, Qt::Key_Return, {}},
      {"Shift+Enter at a piece end", atBreak, Qt::Key_Return, Qt::ShiftModifier},
      {"keypad Enter at a piece start", atBreak + 1, Qt::Key_Enter, Qt::KeypadModifier},
  };
  for (const auto& press : presses) {
    memo_.SetEditorBytes(line);
    QTextCursor cursor = memo_.textCursor();
    cursor.setPosition(press.position);
    memo_.setTextCursor(cursor);
    QTest::keyClick(&memo_, press.key, press.modifiers);
    EXPECT_EQ(memo_.EditorBytes(), piece + "\r\n" + piece + piece) << press.name;
    EXPECT_EQ(Shown(memo_), piece + "\n" + piece + "|" + piece) << press.name;
    EXPECT_EQ(memo_.textCursor().position(), atBreak + 1) << press.name << ": at the new line";
    memo_.undo();
    EXPECT_EQ(Shown(memo_), piece + "|" + piece + "|" + piece) << press.name << ", undone";
  }
}

}  // namespace
