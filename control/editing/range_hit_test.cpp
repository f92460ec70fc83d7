/*
 * Tells whether a page point lies in a selected range. The point becomes a text position, which is
 * compared with the unit's ends; the caret's open range is tried first, then the listed ones until
 * one holds it. The search uses a cursor of its own, not the caret's.
 */
#include "control/editing/range_hit_test.h"

#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/point_position.h"
#include "control/editing/range_unit.h"

namespace vlk {

namespace {

bool SpanHoldsPosition(const CRangeUnit& unit, const CTextPos& at) {
    const CTextPos& start = unit.GetStartPos();
    const CTextPos& end = unit.GetEndPos();
    if (at.TextId != start.TextId) return false;
    if (unit.GetRangeType() == CRangeUnit::kTypeRectangle) {
        // The items may run either way, so they are sorted: 5 and 2 accept items 2 to 5, both
        // included. The lines must already be in order.
        const auto [low, high] = std::minmax(start.Item, end.Item);
        return start.Line <= at.Line && at.Line <= end.Line && low <= at.Item && at.Item <= high;
    }
    // The end is exclusive: 10 to 14 holds 10 through 13, and an empty range holds nothing. The
    // index tested is the start of the item under the point.
    return start.CharIndex >= 0 && start.CharIndex <= at.CharIndex && at.CharIndex < end.CharIndex;
}

}  // namespace

int RangeHoldsPoint(const CRangeUnit& unit, CParaCursor& cursor, int32_t page, CALayoutPoint point) {
    if (unit.GetState() != CRangeUnit::kSetUp) return 0;
    CTextPos at;
    if (PositionAtPagePoint(cursor, page, point, at) == 0) return 0;
    return SpanHoldsPosition(unit, at) ? 1 : 0;
}

int HitTestSelections(CEditCaret& caret, std::span<const CRangeUnit* const> listed, int32_t page, CALayoutPoint point) {
    CParaCursor cursor(caret.GetRoot().GetLayoutState());
    if (caret.HasOpenRange() && RangeHoldsPoint(*caret.GetCurrentRange(), cursor, page, point) != 0) return 1;
    for (const CRangeUnit* unit : listed) {
        if (unit != nullptr && RangeHoldsPoint(*unit, cursor, page, point) != 0) return 1;
    }
    return 0;
}

}  // namespace vlk
