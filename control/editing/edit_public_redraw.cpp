// The edit root object's reset when the document is replaced, and its redraw requests.

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

int32_t CEditPublic::ResetEditing() {
    secondaryRedraw_ = false;
    secondaryRedraws_.clear();
    if (!BindAnchorToBody()) return 0;
    caret_->Reset();
    mouse_->ResetButtons();
    // The listed and saved ranges belong to the document replaced; the pending ones wait on.
    static_cast<void>(ranges_->MoveAllToSaved());
    ranges_->ReleaseSaved();
    pendingRedraws_.clear();
    ResetCaches();
    return 1;
}

void CEditPublic::AddPendingRedraw(int32_t page, const CALayoutRect& rect) {
    if (IsDraftView()) return;
    (secondaryRedraw_ ? secondaryRedraws_ : pendingRedraws_).push_back(CPendingRedraw{page, rect});
}

void CEditPublic::RedrawView(int32_t kind) {
    caret_->HideCaret();
    ViewSite().RedrawView(kind == 1 ? 2 : kind == 2 ? 3 : 0);
    pendingRedraws_.clear();
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) {
        // A journal that cannot keep the record clears itself; the redraw is done either way.
        static_cast<void>(journal->AddRecord(undo_code::kLayoutChanged));
    }
    caret_->ShowCaret();
}

void CEditPublic::OnLayoutReset() {
    layoutReset_ = true;
    state_->GetLineQuery().EnableSpanCache();
    caret_->SetState2Bits(caret_state2::kStale);
}

}  // namespace vlk
