// Laying the lines of one footnote out into a footnote box: each line under the one before it,
// the first at the box's top, until a line ends the footnote (break code 13), the footnote
// text ends, or a line would pass the room the box has. The first line always stays in the
// box, so that every box takes at least one line and a footnote continued from page to page
// comes to its end.

#include <algorithm>

#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

CALayoutManager::CAFootnoteFill CALayoutManager::FillFootnoteBox(CALayoutObject& box, int32_t page, int32_t first,
                                                                 int64_t extent) {
    CAFootnoteFill fill;
    CAAreaLayout* area = box.GetAreaLayout();
    if (area == nullptr) return fill;
    CALayoutCursor* cursor = GetLayoutCursor(*area);
    if (cursor == nullptr) return fill;
    CALineTable& table = area->Table();
    for (int32_t n = first;; ++n) {
        CALayoutLine* line = table.GetLine(n);
        if (line == nullptr) return fill;
        // A line that starts past the text's end is the end mark: no line of a footnote.
        const int32_t start = line->StartPos();
        if (start < 0 || start > table.TextEnd()) return fill;
        // The draft view runs on through the boxes: every line's draft place follows the line
        // before it, the box's first line too.
        const CALayoutLine* before = n > 0 ? table.GetLine(n - 1) : nullptr;
        line->DraftY = before != nullptr ? before->GetNextDraftY() : 0;
        if (n == first) {
            line->Flags |= line_flag::kBoxStart;
            line->Y = 0;
        } else {
            line->Flags &= ~line_flag::kBoxStart;
            line->Y = before->GetNextLineTop();
        }
        box.SetLastLine(n);
        if (cursor->StandOnBox(box, page) == 0) return fill;
        cursor->PrepareLine(start);
        const int32_t next = table.BuildLine(n);
        ++flowCounters_.LinesBuilt;
        line = table.GetLine(n);
        if (line == nullptr || next <= start) {
            box.SetLastLine(fill.Last);
            return fill;
        }
        line->Flags &= ~line_flag::kRelayoutPending;
        if (n > first && line->GetNextLineTop() > extent) {
            // The line goes to the next part.
            box.SetLastLine(fill.Last);
            return fill;
        }
        fill.Last = n;
        table.LastLaidOutLine = std::max(table.LastLaidOutLine, n);
        if (next > table.TextEnd()) {
            (void)table.TruncateAfter(n);  // fails only for a line that does not exist
            table.LastLaidOutLine = n;
            fill.Complete = true;
            return fill;
        }
        CALayoutLine* following = table.GetOrAppendNextLine(n);
        if (following == nullptr) return fill;
        following->Segments.front().StartPos = next;
        following->Depth = table.LineDepth;
        if (LineEndsParagraph(*line)) {
            following->Flags |= line_flag::kParagraphStart;
        } else {
            following->Flags &= ~line_flag::kParagraphStart;
        }
        if ((line->Flags & line_flag::kEndsAtCode13) != 0) {
            fill.Complete = true;
            return fill;
        }
    }
}

}  // namespace vlk
