// Layers and z-order of the frames, with their undo records 47 and 48.
#include <algorithm>

#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_undo_records.h"

namespace vlk {

// Only the layer is set; unlike the z-order moves below, this method itself adds no undo record.
int32_t CDocFrameTable::SendBehindText(int32_t index) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    frame->SetLayer(0);
    return 1;
}

int32_t CDocFrameTable::BringInFrontOfText(int32_t index) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    frame->SetLayer(1);
    return 1;
}

// Takes the frame out of its place and closes the gap, so distinct z-orders stay distinct. Moving
// from 2 to 4 takes the frames at 3 and 4 down to 2 and 3.
void CDocFrameTable::MoveToZOrder(int32_t index, int32_t zOrder) {
    CDocFrame* moved = ValidFrame(index);
    if (moved == nullptr) return;
    // z-orders run from 1 (back) to the number of live frames (front)
    const int32_t target = std::max(1, std::min(zOrder, std::max(1, liveFrames_)));
    const int32_t old = moved->GetZOrder();
    // A move to the same place leaves no undo record.
    if (target == old) return;
    if (CUndoJournal* journal = GetJournal()) {
        const FrameZOrderRecord record{index, 0, old};
        static_cast<void>(journal->AddRecord(undo_code::kFrameZOrderMoved, &record, sizeof record));  // a failed record clears the journal
    }
    moved->SetZOrder(target);
    for (const auto& frame : frames_) {
        // The moved frame already has its target, which lies within the shifted range, so it must
        // be skipped.
        if (frame == nullptr || frame.get() == moved) continue;
        const int32_t c = frame->GetZOrder();
        if (target > old && c >= old && c <= target) {
            frame->SetZOrder(c - 1);
        } else if (target < old && c >= target && c <= old) {
            // Moving from 4 to 1 takes the frames at 1, 2 and 3 up to 2, 3 and 4.
            frame->SetZOrder(c + 1);
        }
    }
}

void CDocFrameTable::MoveToFront(int32_t index) { MoveToZOrder(index, liveFrames_); }

void CDocFrameTable::MoveToBack(int32_t index) { MoveToZOrder(index, 1); }

void CDocFrameTable::MoveToFrontOrBack(int32_t index, bool front) {
    if (front) {
        MoveToFront(index);
    } else {
        MoveToBack(index);
    }
}

// The record needs no z-orders, since swapping the same two frames again restores them.
void CDocFrameTable::SwapZOrder(int32_t i, int32_t j) {
    CDocFrame* a = ValidFrame(i);
    CDocFrame* b = ValidFrame(j);
    if (a == nullptr || b == nullptr) return;
    if (CUndoJournal* journal = GetJournal()) {
        const FrameZOrderRecord record{i, j, 0};
        static_cast<void>(journal->AddRecord(undo_code::kFrameZOrderSwapped, &record, sizeof record));  // a failed record clears the journal
    }
    const int32_t order = a->GetZOrder();
    a->SetZOrder(b->GetZOrder());
    b->SetZOrder(order);
}

// Going through MoveToZOrder records the z-order being left, when there is a journal, so the
// replay can itself be reversed. A frame that no longer exists is passed over and still gives 1;
// only an unreadable record gives 0.
int32_t CDocFrameTable::UndoZOrder(CUndoJournal& journal) {
    FrameZOrderRecord record{};
    if (!PopFrameUndoData(journal, record)) return 0;
    MoveToZOrder(record.first, record.third);
    return 1;
}

int32_t CDocFrameTable::UndoSwap(CUndoJournal& journal) {
    FrameZOrderRecord record{};
    if (!PopFrameUndoData(journal, record)) return 0;
    SwapZOrder(record.first, record.second);
    return 1;
}

}  // namespace vlk
