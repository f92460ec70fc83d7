/*
 * Turns a cell's text range into rectangles and has the view site show them, with this object as
 * the key for taking them off again. ShowCell replaces what was shown or, when no rectangles
 * result, hides it. Hide also runs from the destructor, and both check that the control is live
 * before reaching through the edit root.
 */
#include "control/editing/table_calc_highlight.h"

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_rects.h"
#include "control/editing/text_pos.h"
#include "control/editing/text_pos_of_index.h"
#include "control/keisen/table_calc.h"

namespace vlk {

CTableCalcHighlight::CTableCalcHighlight(CEditPublic& root) : root_(root), live_(root.GetControl()) {}

CTableCalcHighlight::~CTableCalcHighlight() { Hide(); }

void CTableCalcHighlight::ShowCell(int32_t start, int32_t end) {
    if (!live_.IsLive()) return;
    std::vector<CHighlightRect> rects;
    if (!CellRects(start, end, rects) || rects.empty()) {
        Hide();
        return;
    }
    shown_ = std::move(rects);
    handed_ = true;
    root_.ViewSite().ShowRangeHighlight(this, shown_, true);
}

void CTableCalcHighlight::Hide() {
    shown_.clear();
    // With nothing handed over or the control gone, the view site is not touched, so a repeated
    // Hide is harmless.
    if (!handed_ || !live_.IsLive()) return;
    handed_ = false;
    root_.ViewSite().RemoveRangeHighlight(this);
}

void CTableCalcHighlight::DropOf(const CEditPublic& root) {
    CTableCalc& calc = CTableCalc::Instance();
    const auto* own = dynamic_cast<const CTableCalcHighlight*>(calc.GetHighlight());
    // The calculation is process-wide, so its highlight may belong to another root, which must
    // keep it.
    if (own != nullptr && &own->root_ == &root) calc.DropHighlight();
}

bool CTableCalcHighlight::CellRects(int32_t start, int32_t end, std::vector<CHighlightRect>& rects) {
    CTextPos caret;
    root_.GetCaret().CopyPos(caret);
    CParaCursor cursor(root_.GetLayoutState());
    CTextPos from;
    CTextPos to;
    // Both ends are sought in the text the caret is in, so the indexes must belong to that text.
    if (!TextPosOfIndex(cursor, caret.TextId, start, false, from) || !TextPosOfIndex(cursor, caret.TextId, end, true, to))
        return false;
    // An empty cell shows its end mark, where its text would stand.
    if (to.Line == from.Line && to.Item <= from.Item) to.Item = from.Item + 1;
    CRangeRects geometry(root_, cursor);
    return geometry.ComputeRects(CRangeRects::kKindChars, from, to, rects) != 0;
}

}  // namespace vlk
