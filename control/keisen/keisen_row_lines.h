#pragma once
// The ruled lines of one table row over a run of its characters: the half positions of the row's
// line grid that the characters take, and the removal of the lines drawn there. A cell's text
// stands from the cell's first half position on (a full-width character takes two halves, any
// other character one, breaks and items none); a run that holds a cell's whole text takes the
// cell's whole width, out to the lines beside it when the cell lies between them; a cell without
// text is held only by a run that begins before its item. A row without cell items places its
// text from half position 0.

#include <cstdint>
#include <vector>

namespace vlk {

class CTextStore;

// Half positions [First, End) of a row's grid.
struct KeisenHalfSpan {
    int32_t First = 0;
    int32_t End = 0;
    bool IsEmpty() const { return End <= First; }
    bool operator==(const KeisenHalfSpan&) const = default;
};

// The half positions that the characters [from, to) of the row [rowStart, rowEnd) take (the row
// opens with its attribute block); empty when they take none or the row cannot be read.
KeisenHalfSpan CoveredHalves(CTextStore& store, int32_t rowStart, int32_t rowEnd, int32_t from, int32_t to);

// The grid item of the block that opens the row at rowStart without the lines over the span:
// the horizontal lines over its half positions and the vertical lines at them and at its right
// edge; a grid position left without lines keeps no line record. units receives the item's new
// values. 1 when a line goes, 0 when none lies over the span, -1 when the row has no whole grid
// item.
[[nodiscard]] int ClearedRowGrid(CTextStore& store, int32_t rowStart, KeisenHalfSpan span, std::vector<char16_t>& units);

}  // namespace vlk
