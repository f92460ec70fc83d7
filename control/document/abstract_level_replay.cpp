/*
 * Replays journal records into the abstract-level table and holds their display effects back until
 * the replay ends. ReplayUndoRecord only notes the effects in narrowed_ and relayout_; OnReplayEnd
 * applies them together, once for the whole replay.
 */
#include "control/document/abstract_level_replay.h"

#include "control/document/document_model.h"
#include "control/find/select_list.h"
#include "control/layout/pages/layout_manager.h"
#include "control/search/abstract_level_table.h"

namespace vlk {

bool CAbstractLevelReplay::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    constexpr int32_t kCreate = 1;
    CAbstractLevelTable* levels = model_.GetAbstractLevels(kCreate);
    CAbstractLevelTable::ReplayEffect effect = CAbstractLevelTable::ReplayEffect::kNone;
    if (levels == nullptr || !levels->ReplayUndoRecord(journal, code, effect)) return false;
    // The last narrowing record wins: on followed by off leaves false. A relayout request, once
    // noted, stays until the replay ends.
    switch (effect) {
        case CAbstractLevelTable::ReplayEffect::kNarrowOn: narrowed_ = true; break;
        case CAbstractLevelTable::ReplayEffect::kNarrowOff: narrowed_ = false; break;
        case CAbstractLevelTable::ReplayEffect::kRelayout: relayout_ = true; break;
        case CAbstractLevelTable::ReplayEffect::kNone: break;
    }
    return true;
}

void CAbstractLevelReplay::OnReplayEnd() {
    // Taken and reset before anything is applied, so the next replay starts with no leftover
    // effects.
    const std::optional<bool> narrowed = narrowed_;
    const bool relayout = relayout_;
    narrowed_.reset();
    relayout_ = false;
    CALayoutManager* layout = model_.GetLayoutManager();
    // An empty value means no record touched the narrowing, so the filter and status flag stay as
    // they are; false actively switches them off.
    if (narrowed.has_value()) {
        if (layout != nullptr) layout->GetNarrowedDisplayFilter().SetNarrowed(*narrowed);
        if (CVireonControl* control = model_.GetControl()) {
            if (*narrowed) {
                control->SetStatusFlag(select_list_code::kNarrowedStatusFlag);
            } else {
                control->ClearStatusFlag(select_list_code::kNarrowedStatusFlag);
            }
        }
    }
    // The control's undo site lays out what the pagination no longer holds: every line of the
    // document, so that the paragraphs shown and hidden get their heights again.
    if (relayout && layout != nullptr) static_cast<void>(layout->ResetLayout(0));
}

}  // namespace vlk
