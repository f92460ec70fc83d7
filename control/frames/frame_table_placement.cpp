// The frame table's record of where the page layout placed each frame.

#include "control/frames/doc_frame_table.h"

namespace vlk {

// Keeps on each frame the page, rectangles and direction flag that layout gave it. Each setter
// copies the frame's whole placement, changes its own fields and stores it back, so a new
// rectangle leaves the vertical flag alone and the reverse. An index that names no frame is
// ignored.
void CDocFrameTable::SetPlacedRect(int32_t index, int32_t page, int32_t kind, int32_t anchor,
                                   const FrameRect& anchorRect, const FrameRect& rect) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return;
    CFramePlacement placement = frame->GetPlacement();
    placement.page = page;
    placement.kind = kind;
    placement.anchor = anchor;
    placement.anchorRect = anchorRect;
    placement.rect = rect;
    frame->SetPlacement(placement);
}

void CDocFrameTable::ClearPlacement(int32_t index) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return;
    CFramePlacement placement = frame->GetPlacement();
    // Only the page is reset, to the same -1 that GetPlacedPage answers for a missing frame; the
    // old rectangles stay in the record.
    placement.page = -1;
    frame->SetPlacement(placement);
}

void CDocFrameTable::SetFrameVertical(int32_t index, int32_t vertical) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return;
    CFramePlacement placement = frame->GetPlacement();
    placement.vertical = vertical != 0 ? 1 : 0;
    frame->SetPlacement(placement);
}

int32_t CDocFrameTable::GetPlacedPage(int32_t index) const {
    const CDocFrame* frame = GetFrame(index);
    return frame != nullptr ? frame->GetPlacement().page : -1;
}

int32_t CDocFrameTable::IsFigureFrame(int32_t index) const {
    const CDocFrame* frame = GetFrame(index);
    return frame != nullptr && frame->GetKind() == CDocFrame::kFigure ? 1 : 0;
}

}  // namespace vlk
