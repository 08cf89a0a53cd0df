// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>
#include <string>
#include <string_view>
#include <vector>

// The multi-line editor. Its document is kept in short blocks (EditorPieces),
// so that long lines and large texts open without a pause. A block that goes
// on with the line of the block before it carries a mark in its block format;
// that break is no line end: it is left out of the editor bytes, of copies and
// of drags. Being part of the format, the mark goes with undo and redo. On
// screen the block before such a break ends with a continuation mark.
class EditorMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit EditorMemo(QWidget* parent = nullptr);

  // Shows editor bytes (CR LF between lines) as the text.
  void SetEditorBytes(std::string_view bytes);
  // The text as editor bytes: CR LF between lines, none after the last.
  std::string EditorBytes() const;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool IsPieceBreak(int position) const;
  // The block after the piece break that the cursor touches, or none.
  QTextBlock PieceAfterBreakAt(int position) const;
  // Inserts text in pieces at the cursor, marking the breaks between pieces.
  void InsertPieces(QTextCursor& cursor, QStringView lines);
};
