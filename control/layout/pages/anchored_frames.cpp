// The layout cursor places the frames anchored in a built line (see layout_cursor.h).

#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

int CALayoutCursor::PlaceTypeTwoFrame(int32_t frame, int32_t position) {
    return manager_.PlaceTextFrame(frame, box_, page_, placingLine_, 0, 0, position) == 1 ? 1 : 0;
}

int CALayoutCursor::PlaceLineAnchors(int32_t n, int32_t y, const std::vector<CAPendingAnchor>& anchors, int32_t end,
                                     bool& moved) {
    moved = false;
    placingLine_ = n;
    for (const CAPendingAnchor& anchor : anchors) {
        if (anchor.FrameId < 0 || anchor.Pos >= end) continue;
        const int32_t type = manager_.FrameType(anchor.FrameId);
        if (type != 1 && type != 2) continue;
        CALayoutRect before;
        const bool had = manager_.GetFrameRect(anchor.FrameId, before) == 1;
        const int placed = type == 1 ? PlaceAnchoredFrame(anchor.FrameId, y, anchor.Pos)
                                     : PlaceTypeTwoFrame(anchor.FrameId, anchor.Pos);
        // Only a frame that ended the box stops the line here; one that could not be placed for
        // another reason leaves the line where it is.
        if (placed == 0 && box_ == nullptr) return 0;
        CALayoutRect after;
        if (manager_.GetFrameRect(anchor.FrameId, after) == 1 && (!had || after != before)) moved = true;
    }
    return 1;
}

}  // namespace vlk
