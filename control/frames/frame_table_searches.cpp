// Searches of the frame table by kind, name, figure and text store, and the marking of frames.
#include "control/frames/doc_frame_table.h"

namespace vlk {

// n counts from 0 over the frames of this kind in slot order, empty slots skipped: with n = 1 the
// first match raises seen from 0 to 1 and the second is reported. A negative n, or one past the
// last match, gives 0 with index -1.
int32_t CDocFrameTable::FindNthFrameOfKind(uint16_t kind, int32_t n, int32_t& index) const {
    int32_t seen = 0;
    for (const auto& frame : frames_) {
        if (frame == nullptr || frame->GetKind() != kind) continue;
        if (seen++ == n) {
            index = frame->GetIndex();
            return 1;
        }
    }
    index = -1;
    return 0;
}

// The name is compared within one kind only, and the first match in slot order wins.
int32_t CDocFrameTable::FindFrameByName(uint16_t kind, const char16_t* name, int32_t& index) const {
    for (const auto& frame : frames_) {
        if (frame != nullptr && frame->GetKind() == kind && SameFrameName(frame->GetProperties().Name, name)) {
            index = frame->GetIndex();
            return 1;
        }
    }
    index = -1;
    return 0;
}

int32_t CDocFrameTable::FindFigureFrame(int32_t figureNumber) const {
    for (const auto& frame : frames_) {
        if (frame != nullptr && frame->GetKind() == CDocFrame::kFigure && frame->GetFigureNumber() == figureNumber) {
            return frame->GetIndex();
        }
    }
    return -1;
}

// The reverse of FindFigureFrame; an index without a figure frame gives -1.
int32_t CDocFrameTable::GetFigureNumber(int32_t index) const {
    const CDocFrame* frame = GetFrameOfKind(index, CDocFrame::kFigure);
    return frame != nullptr ? frame->GetFigureNumber() : -1;
}

// Any box of a chain may be the match, so GoToChainHead then walks back from it and the answer is
// the chain's first box.
int32_t CDocFrameTable::FindChainHeadOfTextStore(int32_t textStoreId) const {
    for (const auto& frame : frames_) {
        if (frame != nullptr && frame->GetKind() == CDocFrame::kLayoutBox && frame->GetTextStoreId() == textStoreId) {
            int32_t head = frame->GetIndex();
            GoToChainHead(head);
            return head;
        }
    }
    return -1;
}

// Only a layout box without a previous link, a chain head, gets an answer; on 0 textStoreId keeps
// the caller's value.
int32_t CDocFrameTable::GetChainHeadTextStore(int32_t index, int32_t& textStoreId) const {
    const CDocFrame* frame = GetFrameOfKind(index, CDocFrame::kLayoutBox);
    if (headLookupOff_ != 0 || frame == nullptr || frame->GetPrevLink() != -1) return 0;
    textStoreId = frame->GetTextStoreId();
    return 1;
}

int32_t CDocFrameTable::IsNameFree(const char16_t* name, uint16_t kind) const {
    // Frames without a name never clash with each other.
    if (name == nullptr || name[0] == 0) return 1;
    // The length is tested first, so that the unit after the limit is not read for a shorter name.
    if (FrameNameLength(name) == kFrameNameUnits && name[kFrameNameUnits] != 0) return 0;  // longer than a name may be
    int32_t found = -1;
    return FindFrameByName(kind, name, found) == 1 ? 0 : 1;
}

// ---- marking ----


void CDocFrameTable::NoteMarkChange(bool on) { markedCount_ += on ? 1 : -1; }

void CDocFrameTable::MarkFrame(int32_t index) {
    if (CDocFrame* frame = GetFrame(index)) frame->Mark();
}

int32_t CDocFrameTable::IsFrameMarked(int32_t index) const {
    const CDocFrame* frame = GetFrame(index);
    return frame != nullptr ? frame->IsMarked() : 0;
}

void CDocFrameTable::MarkFigureFrame(int32_t index) {
    CDocFrame* frame = GetFrameOfKind(index, CDocFrame::kFigure);
    if (frame == nullptr) return;
    MarkFigureForTransfer(*frame);
    frame->Mark();
}

// A missing frame counts as type 0, so contexts 0 to 7 allow it. Type 1 passes in context 3 but
// not in 5. With markFigure an allowed figure frame also goes to MarkFigureForTransfer, but Mark
// is not called as in MarkFigureFrame.
int32_t CDocFrameTable::IsFrameAllowedIn(int32_t index, int32_t context, bool markFigure) {
    CDocFrame* frame = GetFrame(index);
    const int16_t type = frame != nullptr ? frame->GetType() : 0;
    bool allowed = false;
    switch (context) {
        case 2:
        case 3:
        case 6:
            allowed = type == 0 || type == 1;
            break;
        case 4:
        case 7:
            allowed = true;
            break;
        case 0:
        case 1:
        case 5:
            allowed = type == 0;
            break;
        default:
            allowed = false;
            break;
    }
    if (allowed && markFigure && frame != nullptr && frame->GetKind() == CDocFrame::kFigure) MarkFigureForTransfer(*frame);
    return allowed ? 1 : 0;
}

}  // namespace vlk
