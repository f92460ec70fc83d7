// The undo bookkeeping of a frame: what its records push, and their replay.
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"
#include "control/frames/frame_undo_records.h"

namespace vlk {

// The journal that takes records at present: null without a control, without a journal or while
// its suspend count is not 0. RecordUndo reads null as nothing to record, which is a success.
CUndoJournal* CDocFrame::RecordingJournal() const {
    CVireonControl* control = GetDocument();
    CUndoJournal* journal = control != nullptr ? control->GetUndoJournal() : nullptr;
    return journal != nullptr && journal->GetSuspendCount() == 0 ? journal : nullptr;
}

int32_t CDocFrame::RecordUndo(uint32_t code) {
    // With a negative index there is no frame number for the code record to carry, so the call
    // succeeds before the document is marked modified.
    if (index_ < 0) return 1;
    // The document is marked before the journal is looked up, so a change made while the journal
    // is suspended still marks it.
    if (CVireonControl* control = GetDocument()) control->SetModified();
    CUndoJournal* journal = RecordingJournal();
    if (journal == nullptr) return 1;
    // Counts the data records that lie under the code record still to come, so that a failure can
    // drop that many.
    int32_t pushed = 0;
    bool ok = true;
    switch (code) {
        case undo_code::kFramePrevLinkChanged:
            ok = journal->AddDataRecord(&prevLink_, sizeof prevLink_) == 1;
            pushed = ok ? 1 : 0;
            break;
        case undo_code::kFrameNextLinkChanged:
            ok = journal->AddDataRecord(&nextLink_, sizeof nextLink_) == 1;
            pushed = ok ? 1 : 0;
            break;
        case undo_code::kFrameLayerChanged:
            ok = journal->AddDataRecord(&layer_, sizeof layer_) == 1;
            pushed = ok ? 1 : 0;
            break;
        case undo_code::kFramePropertiesChanged:
            ok = journal->AddDataRecord(&props_, sizeof props_) == 1;
            pushed = ok ? 1 : 0;
            break;
        case undo_code::kFrameDecorationChanged:
            ok = PushDecoration(*journal, pushed) == 1;
            break;
        // A code without data here still gets its code record below. CEmbedDocFrame relies on
        // this: it pushes its own data, then calls this method for the code.
        default:
            break;
    }
    if (ok && journal->AddRecord(code, &index_, sizeof index_) == 1) return 1;
    // Outside a replay the data pushed here is taken back; inside one the journal takes back
    // only from the stream it reads, and a failed write ends the replay anyway.
    if (journal->GetMode() == CUndoJournal::kNormal) {
        for (; pushed > 0; --pushed) journal->DropLastRecord();
    }
    return 0;
}

int32_t CDocFrame::RestoreUndo(CUndoJournal& journal, uint32_t code) {
    switch (code) {
        case undo_code::kFramePrevLinkChanged:
        case undo_code::kFrameNextLinkChanged:
            return RestoreLink(journal, code);
        case undo_code::kFrameLayerChanged:
            return RestoreLayer(journal);
        case undo_code::kFramePropertiesChanged:
            return RestoreProperties(journal);
        case undo_code::kFrameDecorationChanged:
            return RestoreDecoration(journal);
        default:
            return 1;
    }
}

int32_t CDocFrame::RestoreLink(CUndoJournal& journal, uint32_t code) {
    // The present link is recorded before it is overwritten, so that the replay can itself be
    // reversed. When that fails, the old data is not popped and the link stands.
    if (RecordUndo(code) == 0) return 0;
    int32_t link = -1;
    if (!PopFrameUndoData(journal, link)) return 0;
    (code == undo_code::kFramePrevLinkChanged ? prevLink_ : nextLink_) = link;
    journal.AddTouchedFrame(index_);
    return 1;
}

int32_t CDocFrame::RestoreLayer(CUndoJournal& journal) {
    if (RecordUndo(undo_code::kFrameLayerChanged) == 0) return 0;
    int16_t layer = 0;
    if (!PopFrameUndoData(journal, layer)) return 0;
    // Compared before the assignment. RefreshFrame runs after it, so the layout finds the restored
    // layer in the frame, and an unchanged layer causes no refresh.
    const bool changed = layer != layer_;
    layer_ = layer;
    IFrameLayout* layout = table_ != nullptr ? table_->GetLayout() : nullptr;
    if (changed && layout != nullptr) layout->RefreshFrame(index_);
    return 1;
}

int32_t CDocFrame::RestoreProperties(CUndoJournal& journal) {
    if (RecordUndo(undo_code::kFramePropertiesChanged) == 0) return 0;
    const CFrameProperties old = props_;
    CFrameProperties restored;
    if (!PopFrameUndoData(journal, restored)) return 0;
    restored.Name[kFrameNameUnits] = 0;  // the name stays terminated whatever the journal holds
    props_ = restored;
    IFrameLayout* layout = table_ != nullptr ? table_->GetLayout() : nullptr;
    constexpr int16_t kLayoutBoxType = 2;
    // Both the old and the restored type are tested: a change from 2 to 0 takes the frame out of
    // the layout just as one from 0 to 2 does.
    if ((old.Type == kLayoutBoxType || restored.Type == kLayoutBoxType) && layout != nullptr) layout->RemoveFrame(index_);
    if (old.Width != restored.Width || old.Height != restored.Height) SetStateBits(kResizedState);
    InvalidateDecorationRegions();
    return 1;
}

void CDocFrame::Detach() {
    static_cast<void>(RecordUndo(undo_code::kFramePropertiesChanged));  // a failed record clears the journal
    if (HasDecoration()) static_cast<void>(RecordUndo(undo_code::kFrameDecorationChanged));
}

}  // namespace vlk
