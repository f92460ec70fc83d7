/*
 * Keeps a merge field's own state, its box text layout and its merge item, in step with the file
 * and the undo journal. Save writes the box records and then one chunk with the merge item, and
 * Load expects them in that order. Setters and undo replay call RecordUndo before they change a
 * value, because it stores the value the frame holds at that moment. Codes other than the two
 * handled here go to the base class.
 */
#include "control/frames/merge_field_doc_frame.h"

#include "control/core/shell/undo_journal.h"
#include "control/frames/box_frame_document.h"
#include "control/frames/box_frame_records.h"
#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/frame_undo_records.h"

namespace vlk {
namespace {

constexpr size_t kMergeItemBodySize = 4;

}  // namespace

CMergeFieldDocFrame::CMergeFieldDocFrame() {
    SetChainable(true);
    InitBoxTextLayoutStyle(boxRecord_);
}

void CMergeFieldDocFrame::CountIn(CDocFrameTable& table, int32_t delta) { table.CountBoxFrame(kMergeField, delta); }

void CMergeFieldDocFrame::SetMergeItem(int32_t item) {
    // Setting the same item again leaves no undo step.
    if (item == mergeItem_) return;
    static_cast<void>(RecordUndo(undo_code::kFrameMergeItemChanged));  // a failed record clears the journal
    mergeItem_ = item;
}

CDocFrame* CMergeFieldDocFrame::GetNextChainFrame() const {
    const CDocFrameTable* table = GetTable();
    // -1 marks the end of the chain; a frame outside a table has no next frame either.
    return table != nullptr && GetNextLink() != -1 ? table->GetFrame(GetNextLink()) : nullptr;
}

// ---- records of the file ----

int32_t CMergeFieldDocFrame::Save(CFrameStreamSet& streams) {
    plat::IStream* stream = streams.GetMergeFieldStream();
    if (!SaveBoxRecords(stream, *this, boxRecord_, streams.IsCurrentFormat(), FontTableOf(GetTable()))) return 0;
    CChunkBuffer buffer(kMergeItemBodySize);
    buffer.AppendI32(mergeItem_);
    return buffer.WriteChunk(stream, FrameChunkTag::kMergeItem) != 0 ? 1 : 0;
}

int32_t CMergeFieldDocFrame::Load(CFrameStreamSet& streams) {
    plat::IStream* stream = streams.GetMergeFieldStream();
    if (!LoadBoxRecords(stream, *this, boxRecord_)) return 0;
    CChunkBuffer buffer;
    uint16_t tag = 0;
    // Another tag here means the stream is out of step, so the load fails instead of reading a
    // foreign body as an item.
    if (!buffer.ReadChunk(stream, tag) || tag != ChunkTagValue(FrameChunkTag::kMergeItem)) return 0;
    const int32_t item = buffer.TakeI32();
    // The item is taken over only when no bytes are left in the body; otherwise the old one stays,
    // though the box records have been loaded by then.
    if (!buffer.IsWhollyTaken()) return 0;
    mergeItem_ = item;
    return 1;
}

// ---- undo ----

int32_t CMergeFieldDocFrame::RecordUndo(uint32_t code) {
    const bool own = code == undo_code::kFrameBoxLayoutChanged || code == undo_code::kFrameMergeItemChanged;
    CUndoJournal* journal = RecordingJournal();
    // Without a slot in the table or a journal that records, no data is pushed, and the base
    // decides the result alone.
    if (!own || GetIndex() == -1 || journal == nullptr) return CDocFrame::RecordUndo(code);
    const bool pushed = code == undo_code::kFrameBoxLayoutChanged
                            ? PushTextLayout(*journal, boxRecord_)
                            : journal->AddDataRecord(&mergeItem_, sizeof mergeItem_) == 1;
    // A record whose data is missing would take another record's data back on replay.
    if (!pushed) return 0;
    // The data goes in before the base's record for the code. When the base does not record, the
    // data is taken off again so that none lies there without its record.
    if (CDocFrame::RecordUndo(code) == 1) return 1;
    journal->DropLastRecord();
    return 0;
}

int32_t CMergeFieldDocFrame::RestoreUndo(CUndoJournal& journal, uint32_t code) {
    if (code == undo_code::kFrameBoxLayoutChanged) {
        // Recording first saves the present layout, so that the replayed step can itself be
        // reversed.
        if (RecordUndo(code) == 0) return 0;
        return PopTextLayout(journal, boxRecord_) ? 1 : 0;
    }
    if (code == undo_code::kFrameMergeItemChanged) {
        // With item 7 in the frame and 3 in the journal, 7 is recorded and 3 is then set.
        if (RecordUndo(code) == 0) return 0;
        if (!PopFrameUndoData(journal, mergeItem_)) return 0;
        CDocFrameTable* table = GetTable();
        IFrameLayout* layout = table != nullptr ? table->GetLayout() : nullptr;
        // The layout is told to refresh the frame, since its item has changed.
        if (layout != nullptr) layout->RefreshFrame(GetIndex());
        return 1;
    }
    return CDocFrame::RestoreUndo(journal, code);
}

void CMergeFieldDocFrame::Detach() {
    // The base records first, then the two values of this class, and the links are released last.
    CDocFrame::Detach();
    Discard();
    CDocFrameTable* table = GetTable();
    if (table != nullptr && (GetPrevLink() != -1 || GetNextLink() != -1)) {
        static_cast<void>(table->ReleaseLink(GetIndex()));  // an unlinked frame has nothing to release
    }
}

// Changes neither value; it records both so that undoing the removal can bring them back.
void CMergeFieldDocFrame::Discard() {
    // A failed record clears the journal.
    static_cast<void>(RecordUndo(undo_code::kFrameBoxLayoutChanged));
    // Replay meets these two records in the opposite order, the merge item before the layout.
    static_cast<void>(RecordUndo(undo_code::kFrameMergeItemChanged));
}

}  // namespace vlk
