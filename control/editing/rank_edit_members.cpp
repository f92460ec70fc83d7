// The IEdit members that fold and unfold the outline at the caret's heading. Only the draft view
// folds the outline; a refusal sounds the control's beep. The folds are kept with the document,
// so each call opens an undo step.

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/rank_op.h"

namespace vlk {

namespace {

void OpenUndoStep(CVireonControl& control) {
    if (CUndoJournal* journal = control.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

}  // namespace

void CEditPublic::RankCollapse(kelto::CMacroArgs&, kelto::CMacroValue&) {
    OpenUndoStep(GetControl());
    if (CRankOp(GetControl()).Collapse() == 0) GetControl().Beep();
}

void CEditPublic::RankExpand(kelto::CMacroArgs&, kelto::CMacroValue&) {
    OpenUndoStep(GetControl());
    if (CRankOp(GetControl()).Expand() == 0) GetControl().Beep();
}

}  // namespace vlk
