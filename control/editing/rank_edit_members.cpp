// The IEdit members that fold and unfold the outline at the caret's heading. Only the draft view
// folds the outline: in the other views the call is refused with the control's beep. The draft
// view's outline folding is not built yet, so there the call is not implemented.

#include "common/runtime/macro_error.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

void FoldOutline(CEditPublic& root) {
    if (!root.GetLayoutState().IsDraftView()) {
        root.GetControl().Beep();
        return;
    }
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

}  // namespace

void CEditPublic::RankCollapse(kelto::CMacroArgs&, kelto::CMacroValue&) { FoldOutline(*this); }
void CEditPublic::RankExpand(kelto::CMacroArgs&, kelto::CMacroValue&) { FoldOutline(*this); }

}  // namespace vlk
