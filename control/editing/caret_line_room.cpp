// The room left on the caret's line (see caret_line_room.h).

#include "control/editing/caret_line_room.h"

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

namespace {

// Seeks the cursor to the caret's line: false when its text or line cannot be reached.
bool SeekCaretLine(CEditPublic& root, CParaCursor& cursor) {
    const CEditCaret& caret = root.GetCaret();
    const int32_t line = caret.GetParaIndex();
    return line >= 0 && caret.GetTextId() >= 0 && cursor.SelectText(static_cast<uint16_t>(caret.GetTextId())) != 0 &&
           cursor.SeekPara(line) == line;
}

}  // namespace

bool CaretLineHasRoom(CEditPublic& root) {
    CParaCursor cursor(root.GetLayoutState());
    if (!root.HasControl() || !SeekCaretLine(root, cursor)) return false;
    const CAAreaLayout* area = cursor.GetAreaLayout();
    const CALayoutLine* line = area != nullptr ? area->GetLine(cursor.GetCurrentPara()) : nullptr;
    const CALineSegment* last = line != nullptr && line->SegmentCount() > 0 ? line->GetSegment(line->SegmentCount() - 1) : nullptr;
    return last != nullptr && last->TextRight < last->Right;
}

}  // namespace vlk
