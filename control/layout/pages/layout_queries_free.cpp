// Whether a region of the page is free of frames: the paste of a block asks before it puts
// the block there. A frame box takes its rectangle widened by its text margin across the
// lines; a rectangle inside the frame's own text area is not in its way.

#include "control/areas/area_queries.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

bool IsObstructingFrameKind(int32_t kind) {
    return kind == layout_kind::kLayoutBoxFrame || kind == layout_kind::kEmbedFrame ||
           kind == layout_kind::kMergeFieldFrame;
}

// 1 when the text of the area writes vertically.
bool WritesVertically(const CALayoutManager& manager, const CAAreaKey& area) {
    const ITextDocument* document = manager.GetTextDocument();
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    return sheet != nullptr && IsAreaVertical(*sheet, manager.GetFrameTable(), area.ToDescriptor()) != 0;
}

}  // namespace

// Answers 1 when the object is in the way of the rectangle. Kinds other than the three frame kinds
// never are, whatever their place. The writing direction is that of the parent's area, and an
// object without a parent counts as horizontal. Without a frame table the margin is 0 and the bare
// rectangle is tested.
int CALayoutManager::FrameObstructsRect(const CALayoutObject& object, const CALayoutRect& rect) const {
    if (!IsObstructingFrameKind(object.Kind())) return 0;
    CALayoutRect frame = object.GetAbsoluteRect();
    const CALayoutRect inner = object.GetInnerRect();
    const int32_t margin = frameTable_ != nullptr ? frameTable_->GetTextMargin(object.GetKey().Number) : 0;
    const bool vertical = object.GetParent() != nullptr && WritesVertically(*this, object.GetParent()->GetAreaKey());
    if (vertical) {
        frame.Top -= margin;
        frame.Bottom += margin;
    } else {
        // With Left 100, Right 200 and a margin of 10 the frame takes 90 to 210: a rectangle
        // starting at 210 still meets it, one starting at 211 does not.
        frame.Left -= margin;
        frame.Right += margin;
    }
    // Rectangles that only touch meet.
    if (rect.Bottom < frame.Top || frame.Bottom < rect.Top || rect.Right < frame.Left || frame.Right < rect.Left) {
        return 0;
    }
    // Tested against the inner rectangle as it stands, without the margin; a rectangle that shares
    // an edge with it still counts as inside.
    const bool insideText = rect.Top >= inner.Top && rect.Bottom <= inner.Bottom && rect.Left >= inner.Left &&
                            rect.Right <= inner.Right;
    // Both conditions are needed: a frame that does not fit in its parent obstructs even a
    // rectangle lying wholly in its text area.
    return object.FitsInParent() == 1 && insideText ? 0 : 1;
}

// Tests the object first, then its children depth first, and stops at the first obstruction. A
// frame that lets the rectangle into its text area does not end the search, since a frame nested
// in it may still be in the way.
int CALayoutManager::IsRectFreeInSubtree(const CALayoutObject& object, const CALayoutRect& rect) const {
    if (FrameObstructsRect(object, rect) == 1) return 0;
    if (object.HasChildren() == 0) return 1;
    for (const auto& child : const_cast<CALayoutObject&>(object).GetChildren()) {
        if (child != nullptr && IsRectFreeInSubtree(*child, rect) == 0) return 0;
    }
    return 1;
}

// The frame boxes of the page's main list are tested with all their descendants, then the box of
// the key with its own. A missing page, a missing box or a box that does not fit in its parent
// answers 0, the same as an occupied region.
int CALayoutManager::IsRectFreeOnPage(const CALayoutKey& key, int32_t page, const CALayoutRect& rect) const {
    const CALayoutPage* record = GetPage(page);
    if (record == nullptr) return 0;
    for (const auto& object : record->MainList) {
        if (object != nullptr && object->IsFrameBox() != 0 && IsRectFreeInSubtree(*object, rect) == 0) return 0;
    }
    const CALayoutObject* box = FindObjectOnPage(page, key);
    if (box == nullptr || box->FitsInParent() != 1) return 0;
    return IsRectFreeInSubtree(*box, rect);
}

// Follows the text from box to box, one box for each page. In horizontal writing over pages 3 to
// 5, page 3 is tested from y1 to the box's inner bottom, page 4 over the full inner height and
// page 5 from the inner top to y2, each between x1 and x2.
int CALayoutManager::IsRangeRectFree(const CALayoutKey& key, int32_t firstPage, int32_t x1, int32_t y1,
                                     int32_t lastPage, int32_t x2, int32_t y2) const {
    const CALayoutObject* box = FindObjectOnPage(firstPage, key);
    if (box == nullptr) return 0;
    const bool vertical = WritesVertically(*this, box->GetAreaKey());
    const CAAreaLayout* area = box->GetAreaLayout();
    for (int32_t page = firstPage; page <= lastPage; ++page) {
        if (box == nullptr) return 0;
        CALayoutRect rect = box->GetInnerRect();
        // Vertical lines advance from right to left, so the start of the range sets the right edge
        // and its end the left one.
        if (vertical) {
            rect.Top = y1;
            rect.Bottom = y2;
            if (page == firstPage) rect.Right = x1;
            if (page == lastPage) rect.Left = x2;
        } else {
            rect.Left = x1;
            rect.Right = x2;
            if (page == firstPage) rect.Top = y1;
            if (page == lastPage) rect.Bottom = y2;
        }
        if (IsRectFreeOnPage(box->GetKey(), page, rect) == 0) return 0;
        // The next box is the one holding the line after this box's last. It has to stand on the
        // next page, where IsRectFreeOnPage looks up its key; without an area layout only a range
        // of one page can be free.
        box = area != nullptr ? FindObjectForLine(area, box->GetLastLine() + 1) : nullptr;
    }
    return 1;
}

}  // namespace vlk
