// What the base frame does with the decoration of the box kinds: clipping along its outline,
// its cached shapes, and its undo record.
#include "control/frames/doc_frame.h"
#include "control/shell/core/undo_journal.h"

namespace vlk {

int32_t CDocFrame::ClipToShape(FrameRect& rect, const FrameRect& clip) const {
    const FrameRect local = GetLocalRect();
    return IntersectFrameRects(local, clip, rect) ? 1 : 0;
}

int32_t CDocFrame::ClipToShapeEx(FrameRect& rect, const FrameRect& clip, int32_t /*flag*/) const {
    const FrameRect local = GetLocalRect();
    return IntersectFrameRects(local, clip, rect) ? 1 : 0;
}

bool CDocFrame::HitDecorationOutline(const FramePoint& /*point*/, bool& /*inside*/) const { return false; }

void CDocFrame::InvalidateDecorationRegions() const {}

int32_t CDocFrame::PushDecoration(CUndoJournal& /*journal*/, int32_t& pushed) {
    pushed = 0;
    return 0;
}

int32_t CDocFrame::RestoreDecoration(CUndoJournal& /*journal*/) { return 0; }

}  // namespace vlk
