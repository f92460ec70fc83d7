// The edit root object's side of the relayout and redraw after edits: the pending-redraw list
// filled from lines and flushed to the view, and the notices that follow a change of the text.

#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_repaint.h"
#include "control/editing/para_cursor.h"

namespace vlk {

void CEditPublic::AddPendingParaRedraw(CParaCursor& cursor, int32_t first, int32_t last) {
    if (first < 0 || (last >= 0 && last < first)) return;
    CEditRepaint(cursor).RedrawParas(first, last, false, false);
}

void CEditPublic::FlushPendingRedraws() {
    std::vector<CPendingRedraw> pending;
    pending.swap(pendingRedraws_);
    IEditViewSite& view = ViewSite();
    for (const CPendingRedraw& entry : pending) view.InvalidatePageRect(entry.page, entry.rect);
}

void CEditPublic::AddTrackerRedraw(int32_t page, const CALayoutRect& rect) {
    if (trackerRedraws_ != nullptr) trackerRedraws_->push_back({page, rect});
}

void CEditPublic::AfterRelayout(CParaCursor& cursor) {
    CEditLayoutState& state = cursor.GetState();
    // Boxes and spans of lines may have moved: the caches of a placement in progress start
    // over, a disabled span cache stays disabled.
    state.GetKeyCache().Clear();
    if (state.GetLineQuery().IsSpanCacheEnabled()) state.GetLineQuery().EnableSpanCache();
    // The anchor may hold a box the relayout replaced: it is made again when next asked.
    state.DropAnchor();
    if (caret_ != nullptr) caret_->SetState2Bits(caret_state2::kStale);
}

void CEditPublic::NoteTextChangedAt(CParaCursor& /*cursor*/, int32_t /*pos*/, int32_t /*line*/, int32_t delta) {
    if (delta != 0 && caret_ != nullptr) caret_->SetState2Bits(caret_state2::kStale);
}

}  // namespace vlk
