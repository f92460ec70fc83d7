// The layout cursor places the frames anchored in a built line (see layout_cursor.h).

#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

int CALayoutCursor::PlaceTypeTwoFrame(int32_t frame, int32_t position) {
    return manager_.PlaceTextFrame(frame, box_, page_, placingLine_, 0, 0, position) == 1 ? 1 : 0;
}

int CALayoutCursor::PlaceTypeZeroFrame(int32_t frame, int32_t x, int32_t y, int32_t position) {
    return manager_.PlaceTextFrame(frame, box_, page_, placingLine_, x, y, position) == 1 ? 1 : 0;
}

int CALayoutCursor::PlaceLineAnchors(CALineTable& table, int32_t n, int32_t y, const std::vector<CAPendingAnchor>& anchors,
                                     int32_t end, bool& moved, std::vector<CAPendingAnchor>& later) {
    moved = false;
    placingLine_ = n;
    // The line's items, loaded once for its in-line frames: each stands at the item after its
    // anchor field (the line's start when there is none).
    bool loaded = false;
    int32_t from = 0;
    for (const CAPendingAnchor& anchor : anchors) {
        if (anchor.FrameId < 0 || anchor.Pos >= end) continue;
        const int32_t type = manager_.FrameType(anchor.FrameId);
        if (type < 0 || type > 2) continue;
        CTextFieldAccess* fields = table.FieldAccess();
        const int32_t itemPos = type == 0 && fields != nullptr ? fields->SkipFieldAndParams(anchor.Pos) : -1;
        if (itemPos >= end) {
            later.push_back(anchor);
            continue;
        }
        CALayoutRect before;
        const bool had = manager_.GetFrameBoxRect(anchor.FrameId, before) == 1;
        int placed = 0;
        if (type == 0) {
            if (!loaded) loaded = table.GetOrAppendNextLine(n) != nullptr && table.LoadLine(n, 1, 0) == 1;
            int32_t x = 0;
            int32_t top = 0;
            if (loaded && itemPos > anchor.Pos) from = FindItemPlacement(*table.ItemArray, itemPos, from, x, top);
            placed = PlaceTypeZeroFrame(anchor.FrameId, x, top, anchor.Pos);
        } else {
            placed = type == 1 ? PlaceAnchoredFrame(anchor.FrameId, y, anchor.Pos) : PlaceTypeTwoFrame(anchor.FrameId, anchor.Pos);
        }
        // Only a frame that ended the box stops the line here; one that could not be placed for
        // another reason leaves the line where it is.
        if (placed == 0 && box_ == nullptr) return 0;
        CALayoutRect after;
        if (manager_.GetFrameBoxRect(anchor.FrameId, after) == 1 && (!had || after != before)) moved = true;
    }
    return 1;
}

}  // namespace vlk
