#include "control/document/summary_replay.h"

#include "control/document/document_model.h"
#include "control/search/summary_interface.h"

namespace vlk {

bool CSummaryReplay::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    constexpr int32_t kCreate = 1;
    CSmIFace* summary = model_.GetSmIFace(kCreate);
    return summary != nullptr && summary->ReplayUndo(journal, code);
}

}  // namespace vlk
