#include "control/automation/document/vireon_panes.h"

#include <algorithm>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/rank_op.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"

namespace vlk {

int16_t CVireonPanes::Count() const {
    const CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr) return 0;
    return static_cast<int16_t>(std::min<int32_t>(manager->GetTileCount(), INT16_MAX));
}

void CVireonPanes::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* parent = control_.GetKeltoObject()) parent->MakeSelfValue(result);
}

void CVireonPanes::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(Count()); }

void CVireonPanes::GetRankDisplay(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CRankOp(control_).GetRankDisplay());
}

void CVireonPanes::PutRankDisplay(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t level = args.GetItem(0)->ToLong();
    CRankOp rank(control_);
    // One undo step that holds the level before: an undo shows the ranks shown before.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    if (CEditPublic* root = rank.GetEditRoot()) static_cast<void>(root->GetLayoutState().GetLayoutManager().RefreshAllPapers());
    if (CPaneManager* manager = GetPaneManager(&control_)) manager->RecordRankDisplayLevel();
    // A level outside 0 .. the highest rank is ignored.
    rank.SetRankDisplay(level);
}

void CVireonPanes::RankShift(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const bool unfold = args.GetItem(0)->ToBool();
    // The folds are kept with the document: the change is one undo step.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    CRankOp rank(control_);
    result.SetLong(unfold ? rank.Expand() : rank.Collapse());
}

}  // namespace vlk
