// The IEdit members that fold and unfold the outline at the caret's heading. Only the draft view
// folds the outline; a refusal sounds the control's beep.

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/rank_op.h"

namespace vlk {

void CEditPublic::RankCollapse(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CRankOp(GetControl()).Collapse() == 0) GetControl().Beep();
}

void CEditPublic::RankExpand(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CRankOp(GetControl()).Expand() == 0) GetControl().Beep();
}

}  // namespace vlk
