/*
 * Builds the caret over the edit root's layout state and switches its display on and off. Errors
 * live in the embedded cursor, so that cursor must exist before any error is set or read. Showing
 * needs focus, a clear Visible-off bit and the edit root's consent; hiding needs only focus.
 */
#include "control/editing/edit_caret.h"

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

CEditCaret::CEditCaret(CEditPublic& root)
    : root_(root), cursor_(std::make_unique<CParaCursor>(root.GetLayoutState())) {
    FillDefaultAttrs(&presentStyle_, 1);
    FillDefaultAttrs(&inputStyle_, 1);
    ClearCaretStatusFlags();
    SeekPositionKey();
    // Linked last, so that a call from the line tables finds the cursor, styles and key already
    // set up.
    root_.GetLayoutState().SetCaretLink(this);
}

void CEditCaret::ClearCaretStatusFlags() {
    // Status flags the caret clears when it is made or reset.
    for (const int32_t flag : {4, 5, 6}) GetControl().ClearStatusFlag(flag);
}

CEditCaret::~CEditCaret() { TearDown(); }

CVireonControl& CEditCaret::GetControl() const {
    return root_.GetControl();
}

void CEditCaret::SetError(int32_t code) {
    cursor_->SetError(code);
}

int32_t CEditCaret::GetError() const {
    return cursor_->GetError();
}

bool CEditCaret::HasFocus() const {
    return root_.ViewSite().HasFocus();
}

void CEditCaret::HideCaret() {
    if (HasFocus()) root_.ViewSite().HidePaneCaret();
}

void CEditCaret::ShowCaret() {
    if (!HasFocus() || (state_ & caret_state::kVisibleOff) != 0) return;
    if (root_.IsCaretShown(nullptr)) root_.ViewSite().ShowPaneCaret();
}

void CEditCaret::HoldHidden(bool hidden) {
    if (hidden) {
        state_ |= caret_state::kVisibleOff;
        // Hides without the focus test of HideCaret.
        root_.ViewSite().HidePaneCaret();
    } else {
        // Cleared first, because ShowCaret returns early while this bit is set.
        state_ &= ~caret_state::kVisibleOff;
        ShowCaret();
    }
}

void CEditCaret::SeekPositionKey() {
    CEditLayoutState& state = root_.GetLayoutState();
    layoutKey_ = position_.GetLayoutKey(state);
    // A position whose line has no box leaves the cursor where it stood.
    if (layoutKey_.Kind != 0) static_cast<void>(cursor_->SeekLayoutKey(layoutKey_, position_.ComputePage(state)));
}

}  // namespace vlk
