#include "control/editing/table_calc_highlight.h"

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_rects.h"
#include "control/editing/text_pos.h"

namespace vlk {

CTableCalcHighlight::CTableCalcHighlight(CEditPublic& root) : root_(root), live_(root.GetControl()) {}

CTableCalcHighlight::~CTableCalcHighlight() { Hide(); }

void CTableCalcHighlight::ShowCaretCell() {
    if (!live_.IsLive()) return;
    std::vector<CHighlightRect> rects;
    if (!CaretCellRects(rects) || rects.empty()) {
        Hide();
        return;
    }
    shown_ = std::move(rects);
    handed_ = true;
    root_.ViewSite().ShowRangeHighlight(this, shown_, true);
}

void CTableCalcHighlight::Hide() {
    shown_.clear();
    if (!handed_ || !live_.IsLive()) return;
    handed_ = false;
    root_.ViewSite().RemoveRangeHighlight(this);
}

bool CTableCalcHighlight::CaretCellRects(std::vector<CHighlightRect>& rects) {
    CTextPos caret;
    root_.GetCaret().CopyPos(caret);
    CParaCursor cursor(root_.GetLayoutState());
    if (cursor.SelectText(caret.TextId) == 0 || cursor.SeekPara(caret.Line) != caret.Line || cursor.IsKeisenPara() == 0 ||
        cursor.IsLineFlagged400(caret.Item) != 0)
        return false;
    // The cell's items lie between the cell columns (items flagged 0x400) around the caret's.
    const int32_t last = cursor.GetLastLineIndex();
    int32_t first = caret.Item;
    while (first > 0 && cursor.IsLineFlagged400(first - 1) == 0) --first;
    int32_t end = caret.Item;
    while (end <= last && cursor.IsLineFlagged400(end) == 0) ++end;
    CTextPos start = caret;
    start.Item = first;
    start.Element = 0;
    CTextPos stop = caret;
    stop.Item = end;
    stop.Element = 0;
    CRangeRects geometry(root_, cursor);
    return geometry.ComputeRects(CRangeRects::kKindChars, start, stop, rects) != 0;
}

}  // namespace vlk
