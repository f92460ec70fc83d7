// What the frame table hands to the page layout and asks of it: the chains of frames about to
// be deleted, placement, orientation, text wrap in page coordinates, the band a frame's shape
// leaves its own text, and the OLE load guard.
#include "control/core/shell/undo_journal.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"

namespace vlk {

void CDocFrameTable::PrepareChainsForDelete() {
    ClearFrameFlags(CDocFrame::kReaddState);
    for (const auto& frame : frames_) {
        if (frame == nullptr || frame->IsMarked() == 0) continue;
        if (frame->GetPrevLink() == -1 && frame->GetNextLink() == -1) continue;
        int32_t at = frame->GetIndex();
        GoToChainHead(at);
        // at most one step a slot: a chain that runs in a circle ends the walk
        for (int32_t steps = 0; steps <= GetSlotCount(); ++steps) {
            CDocFrame* member = GetFrame(at);
            if (member == nullptr) break;
            if (member->IsMarked() == 0) {
                member->SetStateBits(CDocFrame::kReaddState);
                break;
            }
            if (StepToNextLink(at) == 0) break;
        }
    }
}

void CDocFrameTable::ReaddFlaggedFrames() {
    if (layout_ == nullptr) return;
    FrameIterator it;
    while (NextFrameWithState(it, CDocFrame::kReaddState) == 1) layout_->AddFrame(it.index);
}

int32_t CDocFrameTable::HitTestFrame(int32_t index, int32_t frameX, int32_t frameY, int32_t pointX, int32_t pointY) const {
    const CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return -1;
    return frame->HitTest({HeldSum(pointX, -int64_t{frameX}), HeldSum(pointY, -int64_t{frameY})});
}

void CDocFrameTable::ResetPlacement(int32_t index) {
    if (index < 0) return;
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return;
    frame->SetPlacementKey(-1);
    frame->Validate();
}

void CDocFrameTable::PlaceFrame(int32_t a, int32_t b, int32_t index, int32_t c, int32_t d, int32_t key) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return;
    frame->SetPlacementKey(key);
    frame->Place(a, b, c, d);
}

void CDocFrameTable::SetFrameOrientation(int32_t index, int32_t key) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return;
    CUndoSuspension suspension(GetJournal());
    frame->SetOrientationKey(key);
}

int32_t CDocFrameTable::GetFrameBlockedSpan(int32_t index, bool horizontal, const FramePoint& origin, const FrameRect& line,
                                            int32_t& start, int32_t& end) const {
    const CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    FrameRect local = ShiftFrameRect(line, HeldSum(0, -int64_t{origin.x}), HeldSum(0, -int64_t{origin.y}));
    if (!horizontal) {
        const int32_t width = frame->GetWidth();
        local = {HeldSum(width, -int64_t{local.bottom}), local.left, HeldSum(width, -int64_t{local.top}), local.right};
    }
    int32_t from = 0;
    int32_t to = 0;
    if (frame->GetBlockedSpan(horizontal, local, from, to) == 0) return 0;
    start = HeldSum(from, origin.x);
    end = HeldSum(to, origin.x);
    return 1;
}

int32_t CDocFrameTable::ClipBandToShape(int32_t index, bool horizontal, FrameRect& out, const FrameRect& band) const {
    const CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    // Vertical text: the band turns into the frame's own coordinates by its width, and back.
    const int32_t width = frame->GetWidth();
    const FrameRect local = horizontal ? band
                                       : FrameRect{HeldSum(width, -int64_t{band.bottom}), band.left,
                                                   HeldSum(width, -int64_t{band.top}), band.right};
    FrameRect covered;
    const int32_t met = horizontal ? frame->ClipToShape(covered, local) : frame->ClipColumnToShape(covered, local);
    if (met == 0 || covered.left >= covered.right || covered.top >= covered.bottom) return 0;
    out = horizontal ? covered
                     : FrameRect{covered.top, HeldSum(width, -int64_t{covered.right}), covered.bottom,
                                 HeldSum(width, -int64_t{covered.left})};
    return 1;
}

}  // namespace vlk
