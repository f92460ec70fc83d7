// Where the caret stands again after a mode change and after an edit: the page point it is
// placed back at when it leaves the ruled-line cursor or a range of half cells, and the x that
// vertical moves keep, measured again on the caret's line after an edit.
#include <algorithm>
#include <cstdint>

#include "control/editing/caret_geometry.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

CALayoutPoint CEditCaret::LeavePoint(const CALayoutPoint& point) {
    const bool rangeOfCells = mode_ == caret_mode::kRange && kind_ == caret_kind::kRuledLine;
    if (mode_ != caret_mode::kRuledLine && !rangeOfCells) return point;
    CParaCursor& cursor = GetCursor();
    if (cursor.SeekPara(position_.Line) != position_.Line) return point;
    CALayoutPoint origin;
    int found = 0;
    if (rangeOfCells) {
        const int32_t next = std::min(position_.Item + 1, cursor.GetLastLineIndex());
        found = cursor.GetLineOrigin(std::max(next, 0), origin, false);
    } else {
        found = cursor.GetHalfLineOrigin(position_.Item, position_.ColumnHalf, position_.LineHalf, origin);
    }
    if (found == 0) return point;
    if (root_.IsDraftView()) return origin;
    return cursor.GetTextAccess().LocalToPage(position_.Page, layoutKey_, origin.X, origin.Y, false);
}

void CEditCaret::RemeasureCaretLine() {
    if (kind_ != caret_kind::kText) return;
    CParaCursor& cursor = GetCursor();
    if (cursor.SeekPara(position_.Line) != position_.Line) return;
    CALayoutPoint origin;
    if (cursor.GetLineOrigin(position_.Item, origin, false) == 0) return;
    rememberedX_ = RememberedX(origin.X, cursor.GetLineSize(position_.Item).Width);
}

}  // namespace vlk
