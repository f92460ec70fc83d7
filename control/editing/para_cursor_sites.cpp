// What the line cursor's edit primitives ask above the engine: the frame controller about the
// frames their anchors carry, the document about its state; and what they tell it: the view's
// notice of a line join or insertion. With no edit root object linked there is nothing to ask: no frame may go, the state
// word is 0.

#include "control/editing/edit_public.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"

namespace vlk {

bool CParaCursor::CanDeleteAnchoredFrame(int32_t frameIndex) {
    CEditPublic* root = state_.GetEditRoot();
    return root != nullptr && root->ControllerSite().CanDeleteFrame(frameIndex);
}

bool CParaCursor::DeleteAnchoredFrame(int32_t frameIndex) {
    CEditPublic* root = state_.GetEditRoot();
    return root != nullptr && root->ControllerSite().DeleteFrame(frameIndex);
}

uint32_t CParaCursor::DocumentStateWord() {
    CEditPublic* root = state_.GetEditRoot();
    return root != nullptr ? root->DocumentSite().StateWord() : 0;
}

void CParaCursor::SendJoinNotice() {
    if (CEditPublic* root = state_.GetEditRoot()) root->ControllerSite().BeginParagraphViewUpdate();
}

void CParaCursor::CancelJoinNotice() {
    if (CEditPublic* root = state_.GetEditRoot()) root->ControllerSite().CancelParagraphViewUpdate();
}

}  // namespace vlk
