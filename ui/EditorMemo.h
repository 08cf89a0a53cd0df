#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>
#include <vector>

// The multi-line editor. Its document is kept in short blocks (EditorPieces),
// so that long lines and large texts open without a pause; the breaks between
// the pieces of one line are no line ends: they are left out of the editor
// bytes, of copies and of drags.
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
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FollowChange(int position, int removed, int added);
  bool IsPieceBreak(int position) const;
  void AddPieceBreaks(int at, const std::vector<qsizetype>& offsets);
  void RememberBreaks();
  void RecallBreaks();

  std::vector<int> pieceBreaks_;  // document positions, ascending
  // The breaks of each state the undo stack can return to, by its number of
  // undo steps: an undone removal brings its separators back as new ones.
  std::vector<std::vector<int>> breaksByUndoStep_;
  bool undoing_ = false;
};
