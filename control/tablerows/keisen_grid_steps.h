#pragma once
// Half-step arithmetic on ruled-line grid positions. A grid position is a CTextPos read as line
// (Line), line side (LineHalf: 0 on the line's upper boundary, 1 half a line further down),
// column (Item) and column side (ColumnHalf: 0 on the column boundary, 1 half a character
// further right). The line coordinate is 2 × line + side, the column coordinate likewise.

#include <cstdint>

#include "control/editing/text_pos.h"

namespace vlk::keisen_grid {

int64_t LineCoordinate(const CTextPos& p);
int64_t ColumnCoordinate(const CTextPos& p);

// b's coordinate minus a's in half steps (its magnitude when absolute), held in 32 bits.
int32_t LineDistance(const CTextPos& a, const CTextPos& b, bool absolute);
int32_t ColumnDistance(const CTextPos& a, const CTextPos& b, bool absolute);

// Moves p by n half steps along the lines (columns).
void MoveLines(CTextPos& p, int32_t n);
void MoveColumns(CTextPos& p, int32_t n);

// Afterwards a is the upper-left and b the lower-right corner (line with its side and page,
// column with its side exchanged separately).
void Normalise(CTextPos& a, CTextPos& b);

bool SameGridPoint(const CTextPos& a, const CTextPos& b);
bool SameLine(const CTextPos& a, const CTextPos& b);
bool SameColumn(const CTextPos& a, const CTextPos& b);
inline bool IsAbove(const CTextPos& a, const CTextPos& b) { return LineCoordinate(a) < LineCoordinate(b); }
inline bool IsBelow(const CTextPos& a, const CTextPos& b) { return LineCoordinate(a) > LineCoordinate(b); }
inline bool IsLeftOf(const CTextPos& a, const CTextPos& b) { return ColumnCoordinate(a) < ColumnCoordinate(b); }
inline bool IsRightOf(const CTextPos& a, const CTextPos& b) { return ColumnCoordinate(a) > ColumnCoordinate(b); }

}  // namespace vlk::keisen_grid
