#include "control/document/abstract_level_replay.h"

#include "control/document/document_model.h"
#include "control/find/select_list.h"
#include "control/layout/pages/layout_manager.h"
#include "control/search/abstract_level_table.h"

namespace vlk {

bool CAbstractLevelReplay::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    constexpr int32_t kCreate = 1;
    CAbstractLevelTable* levels = model_.GetAbstractLevels(kCreate);
    if (levels == nullptr || !levels->ReplayUndoRecord(journal, code)) return false;
    replayed_ = true;
    return true;
}

void CAbstractLevelReplay::OnReplayEnd() {
    if (!replayed_) return;
    replayed_ = false;
    constexpr int32_t kDoNotCreate = 0;
    const CAbstractLevelTable* levels = model_.GetAbstractLevels(kDoNotCreate);
    CVireonControl* control = model_.GetControl();
    if (levels == nullptr || control == nullptr) return;
    // The layout that follows the replay narrows the display, or shows everything, to match.
    if (CALayoutManager* layout = model_.GetLayoutManager()) {
        layout->GetNarrowedDisplayFilter().SetNarrowed(levels->GetCurrentLevel() != 0);
    }
    if (levels->GetCurrentLevel() != 0) {
        control->SetStatusFlag(select_list_code::kNarrowedStatusFlag);
    } else {
        control->ClearStatusFlag(select_list_code::kNarrowedStatusFlag);
    }
}

}  // namespace vlk
