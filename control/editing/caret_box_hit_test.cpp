// The caret's own questions about points: its paper, whether a point lies in its box, and
// whether its item ends with a field.
#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

int32_t CEditCaret::GetPaperIndex() { return GetCursor().GetTextAccess().GetPaperOfPage(position_.Page); }

// Answers 1 in two ways: the rectangle holds the point and the box found there has the caret's
// key, or the point lies level with the box's paragraphs. Draft view, another paper and a key of
// Kind 0 are turned away before any geometry is read.
int CEditCaret::IsPointInCaretBox(int32_t x, int32_t y, int32_t paper) {
    CEditLayoutState& layout = root_.GetLayoutState();
    if (layout.IsDraftView() || paper != GetPaperIndex() || layoutKey_.Kind == 0) return 0;
    CTextAccess& access = GetCursor().GetTextAccess();
    const int32_t page = position_.Page;
    CALayoutRect box;
    if (GetBoxRect(access, layoutKey_, page, box) == 0) return 0;
    if (box.Holds(x, y)) {
        CALayoutKey hit;
        // A different box may be found at a point inside this rectangle, so the keys must match; a
        // mismatch falls through to the paragraph test.
        if (BoxKeyAtPoint(access, page, x, y, hit) != 0 && hit == layoutKey_) return 1;
    }
    // From here only local.Y counts, so a point beside the box can still hit.
    const CALayoutPoint local = PageToLocalPoint(x, y);
    const bool vertical = access.IsVerticalAt(layoutKey_, page, false) != 0;
    const int32_t across = vertical ? box.Width() : box.Height();
    if (local.Y < 0 || local.Y >= across) return 0;
    const int32_t first = access.GetBoxFirstPara(layoutKey_, page);
    const int32_t last = access.GetBoxLastPara(layoutKey_, page);
    if (first < 0 || last < first) return 0;
    CParaTable& table = GetCursor().GetTable();
    const int32_t top = table.GetSpanOffset(first, false);
    // The end is exclusive: with offsets 100 and 250 and a last extent of 50, Y 299 hits and 300
    // misses.
    const int32_t bottom = table.GetSpanOffset(last, false) + table.GetParaExtent(last, false);
    return top <= local.Y && local.Y < bottom ? 1 : 0;
}

int CEditCaret::LineEndsWithField(int32_t item) {
    CParaCursor& cursor = GetCursor();
    CAAreaLayout* area = cursor.GetAreaLayout();
    CTextFieldAccess* fields = area != nullptr ? area->Table().FieldAccess() : nullptr;
    const CALineItem* row = cursor.GetTable().GetRow(item, cursor.GetCurrentPara(), false);
    // Without field access, a row or a valid position there is no kind to read, so the answer is
    // 0.
    if (fields == nullptr || row == nullptr || row->Pos < 0) return 0;
    const uint16_t kind = fields->GetFieldKind(row->Pos);
    return kind == 65 || kind == 66 || kind == 71 ? 1 : 0;
}

// Writes out only when it returns 1; on 0 the caller's key stays untouched.
int RedirectToCaretBox(CEditCaret& caret, int32_t paper, CALayoutPoint point, const CALayoutKey& hitKey, CALayoutKey& out) {
    const CALayoutKey& caretKey = caret.StoredLayoutKey();
    if (hitKey == caretKey || NamesLayoutBoxText(hitKey) || NamesLayoutBoxText(caretKey)) return 0;
    if (caret.IsPointInCaretBox(point.X, point.Y, paper) == 0) return 0;
    out = caretKey;
    return 1;
}

}  // namespace vlk
