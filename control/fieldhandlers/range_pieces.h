#pragma once
// The pieces of a range as the handlers that work on a range take them: the runs of shown
// lines between its ends (CRangeUnit::NextSegment) as character spans of its text, each with a
// copy of its units.

#include <cstdint>
#include <string>
#include <vector>

namespace vlk {

class CFieldHandler;
class CParaCursor;
class CRangeUnit;

struct RangePiece {
    int32_t start = 0;  // the first unit's character index
    int32_t end = 0;    // the index behind the last unit
    std::u16string units;
};

// The range's pieces in the walk's order (`flags` of NextSegment), the handler attached at the
// range's text; a piece without character indexes or without units is left out. False when
// the range is not open or its text cannot be had.
[[nodiscard]] bool CollectRangePieces(CFieldHandler& handler, const CRangeUnit& range, uint32_t flags,
                                      std::vector<RangePiece>& pieces);

// The piece's units [start, end) read from the cursor's current text into piece.units; false
// when fewer can be read (the text changed under the range or a damaged store).
[[nodiscard]] bool ReadPieceUnits(CParaCursor& cursor, RangePiece& piece);

}  // namespace vlk
