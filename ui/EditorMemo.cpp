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

}  // namespace

EditorMemo::EditorMemo(QWidget* parent) : QPlainTextEdit(parent) {
  connect(document(), &QTextDocument::contentsChange, this, &EditorMemo::FollowChange);
}

void EditorMemo::SetEditorBytes(std::string_view bytes) {
  const EditorPieces pieces = SplitIntoPieces(EditorBytesToPlainText(bytes));
  setPlainText(pieces.text);
  pieceBreaks_.clear();
  AddPieceBreaks(0, pieces.pieceBreaks);
  breaksByUndoStep_.clear();
  if (!pieceBreaks_.empty()) breaksByUndoStep_.push_back(pieceBreaks_);
}

std::string EditorMemo::EditorBytes() const {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(document()->characterCount()));
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin() && !IsPieceBreak(block.position() - 1)) bytes += "\r\n";
    AppendEditorBytes(block.text(), bytes);
  }
  return bytes;
}

bool EditorMemo::IsPieceBreak(int position) const {
  return std::binary_search(pieceBreaks_.begin(), pieceBreaks_.end(), position);
}

void EditorMemo::AddPieceBreaks(int at, const std::vector<qsizetype>& offsets) {
  std::vector<int> added;
  added.reserve(offsets.size());
  for (qsizetype offset : offsets) added.push_back(at + static_cast<int>(offset));
  const auto middle = pieceBreaks_.insert(
      std::lower_bound(pieceBreaks_.begin(), pieceBreaks_.end(), at), added.begin(), added.end());
  std::inplace_merge(pieceBreaks_.begin(), middle + static_cast<std::ptrdiff_t>(added.size()),
                     pieceBreaks_.end());
}

// Breaks inside the changed range are gone (a separator typed or pasted there
// is a line end), unless the change left the text as it was (a change of
// format only); those after it move with the text.
void EditorMemo::FollowChange(int position, int removed, int added) {
  const auto first = std::lower_bound(pieceBreaks_.begin(), pieceBreaks_.end(), position);
  const auto last = std::lower_bound(first, pieceBreaks_.end(), position + removed);
  auto keptEnd = first;
  if (removed == added) {
    keptEnd = std::remove_if(first, last, [this](int at) {
      return document()->characterAt(at) != QChar::ParagraphSeparator;
    });
  }
  for (auto it = pieceBreaks_.erase(keptEnd, last); it != pieceBreaks_.end(); ++it)
    *it += added - removed;
  if (!undoing_) RememberBreaks();
}

void EditorMemo::RememberBreaks() {
  if (pieceBreaks_.empty() && breaksByUndoStep_.empty()) return;
  const auto step = static_cast<std::size_t>(document()->availableUndoSteps());
  breaksByUndoStep_.resize(step + 1);
  breaksByUndoStep_[step] = pieceBreaks_;
}

// After an undo or a redo the text is that of an earlier state: so are its
// breaks, where they still fall on separators.
void EditorMemo::RecallBreaks() {
  const auto step = static_cast<std::size_t>(document()->availableUndoSteps());
  if (step >= breaksByUndoStep_.size()) return;
  pieceBreaks_ = breaksByUndoStep_[step];
  std::erase_if(pieceBreaks_, [this](int at) {
    return document()->characterAt(at) != QChar::ParagraphSeparator;
  });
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

bool EditorMemo::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void EditorMemo::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source->hasText()) return;
  const EditorPieces pieces = SplitIntoPieces(LinesOf(source->text()));
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  const int at = cursor.position();
  cursor.insertText(pieces.text);
  cursor.endEditBlock();  // the document reports the change here
  AddPieceBreaks(at, pieces.pieceBreaks);
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Backspace and Delete next to a break between pieces act on the character
// beyond it, as they would inside the line.
void EditorMemo::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
    undoing_ = true;
    QPlainTextEdit::keyPressEvent(event);
    undoing_ = false;
    RecallBreaks();
    return;
  }
  QTextCursor cursor = textCursor();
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
