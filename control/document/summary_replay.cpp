/*
 * Passes undo records to the summary interface and remembers whether one was accepted, so that the
 * end of a replay that touched no summary neither finishes nor creates anything.
 */
#include "control/document/summary_replay.h"

#include "control/document/document_model.h"
#include "control/search/summary_interface.h"

namespace vlk {

bool CSummaryReplay::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    constexpr int32_t kCreate = 1;
    CSmIFace* summary = model_.GetSmIFace(kCreate);
    if (summary == nullptr || !summary->ReplayUndo(journal, code)) return false;
    replayed_ = true;
    return true;
}

void CSummaryReplay::OnReplayEnd() {
    if (!replayed_) return;
    replayed_ = false;
    if (CSmIFace* summary = model_.GetSmIFace(0)) summary->FinishReplay();
}

}  // namespace vlk
