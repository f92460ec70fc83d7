// The replay of the frame records of the undo journal.
#include <memory>
#include <new>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"
#include "control/frames/frame_undo_records.h"

namespace vlk {

bool CDocFrameTable::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) { return UndoFrameRecord(journal, code) == 1; }

int32_t CDocFrameTable::UndoFrameRecord(CUndoJournal& journal, uint32_t code) {
    switch (code) {
        case undo_code::kFrameDeleted:
            return ReplayDeletion(journal);
        case undo_code::kFrameCreated:
            return ReplayCreation(journal);
        case undo_code::kFrameZOrderSwapped:
            return UndoSwap(journal);
        case undo_code::kFrameZOrderMoved:
            return UndoZOrder(journal);
        case undo_code::kFrameOrderEnd:
        case undo_code::kFrameOrderStart:
            return ReplayFrameOrder(journal, code);
        default: {
            int32_t index = -1;
            if (!PopFrameUndoData(journal, index)) return 0;
            CDocFrame* frame = ValidFrame(index);
            return frame != nullptr ? frame->RestoreUndo(journal, code) : 1;
        }
    }
}

int32_t CDocFrameTable::ReplayDeletion(CUndoJournal& journal) {
    FrameDeletionRecord record{};
    if (!PopFrameUndoData(journal, record)) return 0;
    // A deleted frame's slot stays in the table, empty: a record for another slot is not one
    // this table wrote.
    if (record.index < 0 || record.index >= GetSlotCount() || GetFrame(record.index) != nullptr) return 0;
    // The frame is made before the redo record is written: during a replay the journal cannot
    // take back a record it has written.
    std::unique_ptr<CDocFrame> frame = CreateFrame(record.kind);
    if (frame == nullptr) return 0;
    if (journal.AddRecord(undo_code::kFrameCreated, &record.index, sizeof record.index) == 0) return 0;
    if (!PutIntoSlot(record.index, frame)) return 0;
    CDocFrame& restored = *frames_[static_cast<size_t>(record.index)];
    restored.SetPrevLink(record.prevLink);
    restored.SetNextLink(record.nextLink);
    restored.SetLayer(record.layer);
    restored.SetZOrder(liveFrames_);
    // The frame is laid out again once its properties are back, at the end of the replay.
    journal.AddTouchedFrame(record.index);
    return 1;
}

int32_t CDocFrameTable::ReplayCreation(CUndoJournal& journal) {
    int32_t index = -1;
    if (!PopFrameUndoData(journal, index)) return 0;
    if (ValidFrame(index) == nullptr) return 1;
    if (layout_ != nullptr) layout_->RemoveFrame(index);
    RemoveFrame(index);
    return 1;
}

int32_t CDocFrameTable::ReplayFrameOrder(CUndoJournal& journal, uint32_t code) {
    uint16_t count = 0;
    if (!PopFrameUndoData(journal, count)) return 0;
    std::vector<int32_t> list;
    const bool allocated = [&list, count] {
        try {
            list.resize(count);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }();
    if (!allocated) {
        journal.DropLastRecord();  // the list, unread
        return 0;
    }
    const auto bytes = static_cast<uint32_t>(count * sizeof(int32_t));
    if (count > 0 && journal.PopRecordData(list.data(), bytes) != bytes) return 0;
    if (count > 0 && journal.AddDataRecord(list.data(), bytes) == 0) return 0;
    if (code == undo_code::kFrameOrderEnd) return journal.AddRecord(undo_code::kFrameOrderStart, &count, sizeof count);
    if (journal.AddRecord(undo_code::kFrameOrderEnd, &count, sizeof count) == 0) return 0;
    if (journal.AddRecord(undo_code::kFullRedraw) == 0) return 0;
    if (layout_ != nullptr) static_cast<void>(layout_->ReplaceFrames(list.data(), count));  // frames without layout objects are left
    return 1;
}

}  // namespace vlk
