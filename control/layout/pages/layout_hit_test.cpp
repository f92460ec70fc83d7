// Hit testing on pages: whether an object is hit at a point, the deepest selectable object
// under a point, the page of a paper under a point and where the body starts on a page.

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/base/exceptions.h"

namespace vlk {

// The rectangle decides first; a point within it goes on to HitsFrameShape, which can still refuse
// it. An embedded frame whose left edge is at 1000 passes the rectangle test from x = 900 on.
int CALayoutManager::HitTest(const CALayoutObject& object, int32_t x, int32_t y) const {
    // An embedded object is easier to hit than its box.
    constexpr int32_t kEmbedMargin = 100;
    CALayoutRect rect = object.GetAbsoluteRect();
    if (object.Kind() == layout_kind::kEmbedFrame) {
        rect = {rect.Left - kEmbedMargin, rect.Top - kEmbedMargin, rect.Right + kEmbedMargin,
                rect.Bottom + kEmbedMargin};
    }
    return rect.Holds(x, y) ? HitsFrameShape(object, x, y) : 0;
}

// Expects the rectangle to have been tested already, so an object that is no frame box, or a
// missing table, answers 1 and leaves the caller's result standing.
int CALayoutManager::HitsFrameShape(const CALayoutObject& object, int32_t x, int32_t y) const {
    const CDocFrameTable* frames = GetFrameTable();
    if (object.IsFrameBox() == 0 || frames == nullptr) return 1;
    const CALayoutRect rect = object.GetAbsoluteRect();
    // A frame the table does not hold (-1) leaves the rectangle's answer.
    return frames->HitTestFrame(object.GetKey().Number, rect.Left, rect.Top, x, y) != 0 ? 1 : 0;
}

// DeepestObjectAt applies this to hits among children, not to the object it starts from.
int CALayoutManager::IsNotSelectable(const CALayoutObject& object) {
    switch (object.Kind()) {
        case layout_kind::kRuledLine:
        case layout_kind::kFigureFrame:
            return 1;
        case layout_kind::kHeaderFooter:
            return object.GetKey().Number == 0 ? 1 : 0;
        default:
            return 0;
    }
}

// A child is tried once its parent is hit, so a part reaching outside the parent is not found
// there. The loop runs to the end and lets later siblings replace earlier hits. An unselectable
// child is dropped only when it is itself the answer; a selectable object inside it still counts.
CALayoutObject* CALayoutManager::DeepestObjectAt(CALayoutObject& object, int32_t x, int32_t y) const {
    if (HitTest(object, x, y) == 0) return nullptr;
    CALayoutObject* answer = &object;
    if (!object.HasChildren()) return answer;
    for (const std::unique_ptr<CALayoutObject>& child : object.GetChildren()) {
        if (child == nullptr) continue;
        CALayoutObject* hit = DeepestObjectAt(*child, x, y);
        if (hit != nullptr && IsNotSelectable(*hit) == 0) answer = hit;
    }
    return answer;
}

CALayoutObject* CALayoutManager::TopObjectAt(int32_t page, int32_t x, int32_t y) const {
    const CALayoutPage* record = SetUpPageRecord(page);
    if (record == nullptr) return nullptr;
    CALayoutObject* top = nullptr;
    for (const std::unique_ptr<CALayoutObject>& object : record->MainList) {
        if (object == nullptr) continue;
        // No break here: where main objects overlap, the later one in the list wins.
        if (CALayoutObject* hit = DeepestObjectAt(*object, x, y)) top = hit;
    }
    return top;
}

int32_t CALayoutManager::FindPageOfPaperAtPoint(int32_t paper, int32_t x, int32_t y) {
    const CALayoutPaper* record = GetPaper(paper);
    if (record == nullptr) return -1;
    // The range is half open: FirstPage 4 with PageCount 2 tests pages 4 and 5.
    for (int32_t page = record->FirstPage; page < record->FirstPage + record->PageCount; ++page) {
        const CTextAreaContext* context = GetPageStyle(page);
        CALayoutRect rect;
        if (context != nullptr && GetPageRect(page, context, rect) && rect.Holds(x, y)) return page;
    }
    return -1;
}

int32_t CALayoutManager::BodyOffset(int32_t page) {
    try {
        const CTextAreaContext* context = GetPageStyle(page);
        CALayoutRect pageRect;
        CALayoutRect body;
        if (context == nullptr || !GetPageRect(page, context, pageRect) || !GetBodyRect(page, context, body)) return 0;
        // Measured along the lines: a page at Left 1000 with its body at Left 3500 gives 2500 in
        // horizontal writing.
        const int32_t offset = context->IsVertical() != 0 ? body.Top - pageRect.Top : body.Left - pageRect.Left;
        return std::max(offset, 0);
    } catch (const plat::CException&) {
        return 0;
    }
}

}  // namespace vlk
