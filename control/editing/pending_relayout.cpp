#include "control/editing/pending_relayout.h"

#include <algorithm>

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/line_relayout.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

void CPendingRelayout::Add(CParaCursor& cursor, int32_t b) {
    CAAreaLayout* area = cursor.GetAreaLayout();
    if (b < 0 || area == nullptr) return;
    // Counted before any query, since a query on a flagged line already lays it out again.
    const int32_t linesBefore = area->GetLastLineIndex();
    low_ = std::min(low_, b);
    const CALayoutLine* line = area->GetLine(b);
    if (line != nullptr && line->Cells != nullptr) {
        cursor.RelayoutParasKeisen(b, b);
        return;
    }
    if (cursor.RelayoutOneLine(b) == 0) failed_ = changed_ = true;
    if (area->GetLastLineIndex() != linesBefore) changed_ = true;
    high_ = std::max(high_, b);
}

bool CPendingRelayout::Flush(CParaCursor& cursor) {
    bool placeCaret = false;
    // An area layout removed since the cursor took its area (a frame laid out anew) may have been
    // the cursor's: its lines are gone and are laid out afresh with the new area.
    CAAreaLayout* area = cursor.HoldsLiveArea() ? cursor.GetAreaLayout() : nullptr;
    CEditPublic* root = cursor.GetState().GetEditRoot();
    if (HasPending() && area != nullptr) {
        const bool needsWork = failed_ || changed_ || area->Relayout().FindRelayoutStart(low_) != low_;
        if (high_ != kNoHigh && needsWork) {
            cursor.RelayoutParas(low_, high_);
            if (changed_ && root != nullptr) root->AddPendingParaRedraw(cursor, high_ + 1, -1);
            placeCaret = true;
        } else if (changed_ && root != nullptr) {
            root->AddPendingParaRedraw(cursor, low_, -1);
        }
    }
    Clear();
    return placeCaret;
}

void CPendingRelayout::Clear() {
    low_ = kNoLow;
    high_ = kNoHigh;
    failed_ = changed_ = false;
}

}  // namespace vlk
