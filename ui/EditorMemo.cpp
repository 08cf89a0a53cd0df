// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "ContinuationMark.h"
#include "EditorPieces.h"
#include "Windows1251.h"

namespace {

// Keeps long lines split into several text blocks, the pieces, while saving and copying still see
// one line. A block that continues the line before it carries the kGoesOnWithLine property.
// Loading and pasting both go through InsertPieces, which sets the property from the breaks
// SplitIntoPieces reports; EditorBytes, copying, painting and the key handling read it. Code that
// starts a block must set or clear the property, or a line end is lost or added in the bytes.
QString LinesOf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Only a lone CR is left by now. In the other order "\r\n" would become two line ends.
  text.replace(u'\r', u'\n');
  return text;
}

// The block format property of a block that goes on with the line before it.
constexpr int kGoesOnWithLine = QTextFormat::UserProperty + 1;

// An invalid block, such as the one after the last, has no property and gives false; paintEvent
// relies on this.
bool GoesOnWithLine(const QTextBlock& block) {
  return block.blockFormat().boolProperty(kGoesOnWithLine);
}

// Acts on the block the cursor is in. The early return keeps a format change that alters nothing
// out of the undo history.
void MarkGoesOnWithLine(QTextCursor& cursor, bool goesOn) {
  QTextBlockFormat format = cursor.blockFormat();
  if (format.boolProperty(kGoesOnWithLine) == goesOn) return;
  if (goesOn) {
    format.setProperty(kGoesOnWithLine, true);
  } else {
    format.clearProperty(kGoesOnWithLine);
  }
  cursor.setBlockFormat(format);
}

// As QPlainTextEdit decides which keys remove the character before or after
// the cursor.
bool RemovesCharacterBefore(QKeyEvent* event) {
  // Shift is tolerated, so Shift+Backspace counts as Backspace; any other modifier has to match
  // the platform's own key sequence.
  return (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) ||
         event == QKeySequence::Backspace;
}

bool RemovesCharacterAfter(QKeyEvent* event) { return event == QKeySequence::Delete; }

bool StartsLine(QKeyEvent* event) {
  return event == QKeySequence::InsertParagraphSeparator ||
         event == QKeySequence::InsertLineSeparator;
}

// Mixes two parts of the text colour with one part of the background: black on white gives (0 +
// 255) / 3 = 85, a dark grey.
QColor MarkColour(const QPalette& palette) {
  const QColor text = palette.color(QPalette::Text);
  const QColor base = palette.color(QPalette::Base);
  return QColor((2 * text.red() + base.red()) / 3, (2 * text.green() + base.green()) / 3,
                (2 * text.blue() + base.blue()) / 3);
}

}  // namespace

EditorMemo::EditorMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // Room at the end of every line for the continuation mark.
  QTextOption option = document()->defaultTextOption();
  option.setFlags(option.flags() | QTextOption::AddSpaceForLineAndParagraphSeparators);
  document()->setDefaultTextOption(option);
}

void EditorMemo::SetEditorBytes(std::string_view bytes) {
  clear();
  QTextCursor cursor(document());
  InsertPieces(cursor, EditorBytesToPlainText(bytes));
  // Undo must not take the loaded text away again.
  document()->clearUndoRedoStacks();
  moveCursor(QTextCursor::Start);
}

// Writes CR LF before a block unless it is the first or continues a line: the blocks "ab", "cd"
// (marked) and "ef" give "abcd\r\nef".
std::string EditorMemo::EditorBytes() const {
  std::string bytes;
  // Only an estimate, since a line end counts as one character in the document but takes two bytes
  // here.
  bytes.reserve(static_cast<std::size_t>(document()->characterCount()));
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin() && !GoesOnWithLine(block)) bytes += "\r\n";
    AppendEditorBytes(block.text(), bytes);
  }
  return bytes;
}

// The position is that of the separator between two blocks. With "ab" at 0 and a marked "cd" at 3,
// position 2 is a piece break; position 1 is not, because the block found at 2 starts at 0.
bool EditorMemo::IsPieceBreak(int position) const {
  const QTextBlock next = document()->findBlock(position + 1);
  return next.position() == position + 1 && GoesOnWithLine(next);
}

// The cursor can touch a break from either side, at the end of one piece or the start of the next.
// Both give the later piece; elsewhere the result is an invalid block.
QTextBlock EditorMemo::PieceAfterBreakAt(int position) const {
  if (IsPieceBreak(position)) return document()->findBlock(position + 1);
  if (position > 0 && IsPieceBreak(position - 1)) return document()->findBlock(position);
  return {};
}

void EditorMemo::InsertPieces(QTextCursor& cursor, QStringView lines) {
  const EditorPieces pieces = SplitIntoPieces(lines);
  // Groups removal, insertion and marks into a single undo step.
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  // The block the text goes into keeps its mark; every block that the text
  // starts gets the mark of the break before it.
  const bool firstGoesOn = GoesOnWithLine(cursor.block());
  const int at = cursor.position();
  cursor.insertText(pieces.text);
  const int end = cursor.position();
  QTextCursor marker(cursor);
  marker.setPosition(at);
  MarkGoesOnWithLine(marker, firstGoesOn);
  auto nextBreak = pieces.pieceBreaks.begin();
  for (QTextBlock block = marker.block().next(); block.isValid() && block.position() <= end;
       block = block.next()) {
    // The offset, within the inserted text, of the separator before this block: with the text put
    // in at 10, a block at 15 gives 4. The break list has to be ascending, because nextBreak only
    // moves forward.
    const qsizetype separator = block.position() - 1 - at;
    while (nextBreak != pieces.pieceBreaks.end() && *nextBreak < separator) ++nextBreak;
    marker.setPosition(block.position());
    // Also clears the mark at real line ends, since a new block takes over the format of the block
    // it was split from.
    MarkGoesOnWithLine(marker, nextBreak != pieces.pieceBreaks.end() && *nextBreak == separator);
  }
  cursor.endEditBlock();
}

// Copies a line in pieces as one line: separators at piece breaks are dropped and the others
// become line feeds. Each character of selectedText() stands for one document position, so
// selectionStart() plus the index finds the separator.
QMimeData* EditorMemo::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  const QString selected = cursor.selectedText();
  QString text;
  text.reserve(selected.size());
  for (qsizetype i = 0; i < selected.size(); ++i) {
    const QChar c = selected[i];
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
      if (!IsPieceBreak(cursor.selectionStart() + static_cast<int>(i))) text.append(u'\n');
    } else {
      text.append(c);
    }
  }
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

void EditorMemo::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source->hasText()) return;
  QTextCursor cursor = textCursor();
  InsertPieces(cursor, LinesOf(source->text()));
  // textCursor() returned a copy, so the moved cursor has to be set back.
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Backspace and Delete next to a break between pieces act on the character
// beyond it, as they would inside the line. Enter at such a break makes it a
// line end; elsewhere it starts a line whose block must not take the mark of
// the block it is split from.
void EditorMemo::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  QTextCursor cursor = textCursor();
  const int at = cursor.position();
  if (StartsLine(event)) {
    // With a selection Enter replaces the selected text, so a break beside it plays no part.
    const QTextBlock piece = cursor.hasSelection() ? QTextBlock() : PieceAfterBreakAt(at);
    cursor.beginEditBlock();
    if (piece.isValid()) {
      // No block is added here. Enter between the pieces "ab" and "cd" only clears the mark of
      // "cd", which gives two lines without an empty one between them.
      cursor.setPosition(piece.position());
    } else {
      cursor.removeSelectedText();
      cursor.insertBlock();
    }
    // In both branches the cursor now stands in the block that begins the new line.
    MarkGoesOnWithLine(cursor, false);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return;
  }
  if (!cursor.hasSelection()) {
    // At the start of "cd" the cursor first moves back over the break, so the base class then
    // removes "b" and does not merely join the pieces. Delete at the end of "ab" moves forward in
    // the same way and removes "c".
    if (RemovesCharacterBefore(event) && at > 0 && IsPieceBreak(at - 1)) {
      cursor.setPosition(at - 1);
      setTextCursor(cursor);
    } else if (RemovesCharacterAfter(event) && IsPieceBreak(at)) {
      cursor.setPosition(at + 1);
      setTextCursor(cursor);
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void EditorMemo::paintEvent(QPaintEvent* event) {
  // The text is painted first, so that the marks lie on top of it.
  QPlainTextEdit::paintEvent(event);
  QPainter painter(viewport());
  const QColor colour = MarkColour(palette());
  const QPointF offset = contentOffset();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF box = blockBoundingGeometry(block).translated(offset);
    if (box.top() > event->rect().bottom()) break;
    const QTextLayout* layout = block.layout();
    // The mark belongs at the end of a piece, so the block after it is the one that decides.
    if (!block.isVisible() || layout->lineCount() == 0 || !GoesOnWithLine(block.next())) continue;
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    // The mark follows the text, but text that runs past the line's width does not push it further
    // out.
    const qreal end =
        std::min(last.cursorToX(last.textStart() + last.textLength()), last.x() + last.width());
    // The line's coordinates are relative to its block, so the block's place in the viewport is
    // added.
    const QRectF room(box.left() + end, box.top() + last.y(),
                      ContinuationMarkWidth(block.charFormat().font()), last.height());
    DrawContinuationMark(painter, room, last.ascent(), colour);
  }
}
