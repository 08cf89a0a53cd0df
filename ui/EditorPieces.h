// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Qt lays out a text block whole, and a line without a break opportunity in
// time that grows with the square of its length; so the editor's document
// holds short blocks. Lines (separated by '\n' in `plain`) are gathered into
// blocks of at most kGatherChars, with a line separator (U+2028) between the
// lines of one block; a block ends with a line end before a line that would
// make it longer. Only a line longer than kPieceChars is cut, into pieces of
// at most kPieceChars counted from the line's start, each its own block, cut
// after a space where one is near.
inline constexpr qsizetype kGatherChars = 4096;
inline constexpr qsizetype kPieceChars = 4096;

struct EditorPieces {
  QString text;                        // '\n' between blocks
  std::vector<qsizetype> pieceBreaks;  // offsets of the '\n's that are no line end, ascending
};

EditorPieces SplitIntoPieces(QStringView plain);
