// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorPieces.h"

#include <algorithm>

namespace {

constexpr qsizetype kSpaceSearch = 256;  // how far back a cut looks for a space

// Where a full piece that starts at `pieceStart` and ends at `end` is cut:
// after the last space near its end, else at the end (never inside a pair of
// surrogates). The piece before the cut is never empty.
qsizetype CutPoint(const QChar* out, qsizetype pieceStart, qsizetype end) {
  for (qsizetype i = end - 1; i >= pieceStart && i >= end - kSpaceSearch; --i) {
    if (out[i] == u' ') return i + 1;
  }
  if (end - 1 > pieceStart && out[end - 1].isHighSurrogate()) return end - 1;
  return end;
}

qsizetype LineEnd(QStringView plain, qsizetype from) {
  const qsizetype end = plain.indexOf(u'\n', from);
  return end < 0 ? plain.size() : end;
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
  qsizetype pos = 0;
  qsizetype lineEnd = LineEnd(plain, 0);
  for (;;) {
    qsizetype pieceStart = n;
    // The rest of the line goes beyond the current piece: fill it and cut.
    while (lineEnd - pos > kPieceChars - (n - pieceStart)) {
      const qsizetype take = kPieceChars - (n - pieceStart);
      std::copy_n(plain.data() + pos, take, out + n);
      n += take;
      pos += take;
      const qsizetype cut = CutPoint(out, pieceStart, n);
      std::copy_backward(out + cut, out + n, out + n + 1);
      out[cut] = u'\n';
      ++n;
      pieces.pieceBreaks.push_back(cut);
      pieceStart = blockStart = cut + 1;
    }
    std::copy_n(plain.data() + pos, lineEnd - pos, out + n);
    n += lineEnd - pos;
    if (lineEnd == plain.size()) break;
    pos = lineEnd + 1;
    lineEnd = LineEnd(plain, pos);
    const bool overflows = n - blockStart + 1 + (lineEnd - pos) > kGatherChars;
    out[n++] = overflows ? QChar(u'\n') : QChar(QChar::LineSeparator);
    if (overflows) blockStart = n;
  }
  pieces.text.truncate(n);
  return pieces;
}
