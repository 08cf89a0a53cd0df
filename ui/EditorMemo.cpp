#include "EditorMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

#include "EditorPieces.h"
#include "Windows1251.h"

namespace {

QString LinesOf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// The block format property of a block that goes on with the line before it.
constexpr int kGoesOnWithLine = QTextFormat::UserProperty + 1;

bool GoesOnWithLine(const QTextBlock& block) {
  return block.blockFormat().boolProperty(kGoesOnWithLine);
}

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

}  // namespace

EditorMemo::EditorMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void EditorMemo::SetEditorBytes(std::string_view bytes) {
  clear();
  QTextCursor cursor(document());
  InsertPieces(cursor, EditorBytesToPlainText(bytes));
  document()->clearUndoRedoStacks();
  moveCursor(QTextCursor::Start);
}

std::string EditorMemo::EditorBytes() const {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(document()->characterCount()));
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin() && !GoesOnWithLine(block)) bytes += "\r\n";
    AppendEditorBytes(block.text(), bytes);
  }
  return bytes;
}

bool EditorMemo::IsPieceBreak(int position) const {
  const QTextBlock next = document()->findBlock(position + 1);
  return next.position() == position + 1 && GoesOnWithLine(next);
}

void EditorMemo::InsertPieces(QTextCursor& cursor, QStringView lines) {
  const EditorPieces pieces = SplitIntoPieces(lines);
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
    const qsizetype separator = block.position() - 1 - at;
    while (nextBreak != pieces.pieceBreaks.end() && *nextBreak < separator) ++nextBreak;
    marker.setPosition(block.position());
    MarkGoesOnWithLine(marker, nextBreak != pieces.pieceBreaks.end() && *nextBreak == separator);
  }
  cursor.endEditBlock();
}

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
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Backspace and Delete next to a break between pieces act on the character
// beyond it, as they would inside the line. Enter starts a line: the new block
// must not take the mark of the block it is split from.
void EditorMemo::keyPressEvent(QKeyEvent* event) {
  QTextCursor cursor = textCursor();
  if (event == QKeySequence::InsertParagraphSeparator && !isReadOnly()) {
    cursor.beginEditBlock();
    cursor.insertBlock();
    MarkGoesOnWithLine(cursor, false);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return;
  }
  if (!cursor.hasSelection() && event->modifiers() == Qt::NoModifier) {
    const int at = cursor.position();
    if (event->key() == Qt::Key_Backspace && at > 0 && IsPieceBreak(at - 1)) {
      cursor.setPosition(at - 1);
      setTextCursor(cursor);
    } else if (event->key() == Qt::Key_Delete && IsPieceBreak(at)) {
      cursor.setPosition(at + 1);
      setTextCursor(cursor);
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}
