#include "EditorPieces.h"

#include <algorithm>

namespace {

constexpr qsizetype kSpaceSearch = 256;  // how far back a cut looks for a space

// Where a piece that has grown to its limit is cut: after the last space near
// its end, but not before `lineStart`; else at the end (never inside a pair of
// surrogates).
qsizetype CutPoint(const QChar* out, qsizetype end, qsizetype lineStart) {
  for (qsizetype i = end - 1; i >= lineStart && i >= end - kSpaceSearch; --i) {
    if (out[i] == u' ') return i + 1;
  }
  if (end - 1 > lineStart && out[end - 1].isHighSurrogate()) return end - 1;
  return end;
}

}  // namespace

EditorPieces SplitIntoPieces(QStringView plain) {
  EditorPieces pieces;
  // Every cut adds one character, at most one per kPieceChars - kSpaceSearch.
  pieces.text =
      QString(plain.size() + plain.size() / (kPieceChars - kSpaceSearch) + 1, Qt::Uninitialized);
  QChar* out = pieces.text.data();
  qsizetype n = 0;
  qsizetype blockStart = 0;
  for (qsizetype pos = 0; pos < plain.size();) {
    qsizetype lineEnd = plain.indexOf(u'\n', pos);
    if (lineEnd < 0) lineEnd = plain.size();
    const qsizetype lineStart = n;
    while (pos < lineEnd) {
      if (n - blockStart >= kPieceChars) {
        const qsizetype cut = CutPoint(out, n, std::max(lineStart, blockStart));
        std::copy_backward(out + cut, out + n, out + n + 1);
        out[cut] = u'\n';
        ++n;
        pieces.pieceBreaks.push_back(cut);
        blockStart = cut + 1;
      }
      const qsizetype take = std::min(kPieceChars - (n - blockStart), lineEnd - pos);
      std::copy_n(plain.data() + pos, take, out + n);
      n += take;
      pos += take;
    }
    if (lineEnd == plain.size()) break;
    const bool endsBlock = n - blockStart >= kGatherChars;
    out[n++] = endsBlock ? QChar(u'\n') : QChar(QChar::LineSeparator);
    if (endsBlock) blockStart = n;
    pos = lineEnd + 1;
  }
  pieces.text.truncate(n);
  return pieces;
}
