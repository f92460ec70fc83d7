/*
 * Turns a range into character spans and reads the text of a span on request. Collecting leaves
 * the units empty, so the read has to follow for each piece whose text is needed.
 */
#include "control/fieldhandlers/range_pieces.h"

#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace vlk {

bool CollectRangePieces(CFieldHandler& handler, const CRangeUnit& range, uint32_t flags, std::vector<RangePiece>& pieces) {
    pieces.clear();
    if (!range.IsOpen() || handler.Reach(range.GetStartPos()) == 0) return false;
    CTextPos start;
    CTextPos end;
    // Each index returned is handed back to get the next segment; a negative one ends the walk.
    for (int32_t index = -1; (index = range.NextSegment(index, start, end, flags)) >= 0;) {
        if (start.CharIndex < 0 || end.CharIndex <= start.CharIndex) continue;
        pieces.push_back({start.CharIndex, end.CharIndex, {}});
    }
    return true;
}

bool ReadPieceUnits(CParaCursor& cursor, RangePiece& piece) {
    const int32_t n = piece.end - piece.start;
    piece.units.assign(static_cast<size_t>(n), u'\0');
    return n > 0 && cursor.ReadChars(piece.start, n, piece.units.data()) == n;
}

}  // namespace vlk
