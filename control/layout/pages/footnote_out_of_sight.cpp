// Footnotes of a page layout that does not place them at the page foot: each footnote gets a
// box far to the left of its reference's page, which is never drawn and only lays its lines
// out (the draft view's footnote pane reads them).

#include <algorithm>
#include <limits>

#include "control/areas/text_area_context.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

int32_t CALayoutManager::PlaceFootnoteOutOfSight(int32_t id, int32_t page, int32_t firstLine, int32_t line,
                                                 int32_t position) {
    CAAreaLayout* area = GetFootnoteArea();
    const CTextAreaContext* context = GetPageStyle(page);
    CALayoutRect body;
    if (area == nullptr || context == nullptr || !GetBodyRect(page, context, body)) return -1;
    CALayoutObject* box = PutFootnoteBox(id, page, nullptr);
    if (box == nullptr) return -1;
    if (box->GetNext() != nullptr) (void)DropPagesAfterFootnote(box, page);
    box->SetFrameRoot(1);
    box->SetAnchorLine(line);
    box->SetAnchorValue(position);
    const bool vertical = IsPageVertical(page) != 0;
    CALayoutRect rect = body;
    if (vertical) {
        rect.Left = rect.Right;
    } else {
        rect.Bottom = rect.Top;
    }
    rect.Offset(-kOutOfSightPlace, 0);
    // A box that shows the whole footnote from the same line already stands.
    const CALayoutLine* last = box->GetAreaLayout() == area ? area->GetLine(box->GetLastLine()) : nullptr;
    if (last != nullptr && box->GetFirstLine() == firstLine && box->GetLastLine() >= firstLine &&
        (last->Flags & line_flag::kEndsAtCode13) != 0 && last->GetNextLineTop() >= 0) {
        box->SetRect(rect);
        if (CALayoutLine* first = area->GetLine(firstLine)) first->Flags |= line_flag::kBoxStart;
        (void)SizeFootnoteBox(*box, page, 1, -1, -1);
        return box->GetLastLine() + 1;
    }
    footnoteUnchanged_ = 0;
    box->SetRect(rect);
    box->SetAreaLayout(area);
    box->SetFirstLine(firstLine);
    box->SetLastLine(firstLine);
    // Out of sight the box takes every line of the footnote.
    const CAFootnoteFill fill = FillFootnoteBox(*box, page, firstLine, std::numeric_limits<int64_t>::max());
    if (fill.Last < 0) {
        DeleteLayoutObject(*box);
        return -1;
    }
    box->SetLastLine(fill.Last);
    (void)SizeFootnoteBox(*box, page, 1, -1, -1);
    return -2;
}

}  // namespace vlk
