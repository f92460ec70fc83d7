// ICursor's ScreenCordinate: where the caret and the far corner of its line stand on the screen.

#include <algorithm>
#include <string>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "platform/gfx/geometry.h"

namespace vlk {

// Fills a macro array with the caret's screen point in X and Y and the far corner of its line in
// X2 and Y2. The corner is taken in the line's own units, turned into a page point and then into a
// screen point. It starts as a copy of the caret point, so in draft view, or when one of these
// steps fails, both points are equal.
bool CEditCaret::LineBoxCorner(CALayoutPoint& out) {
    if (!SeekCaretPara()) return false;
    CParaCursor& cursor = GetCursor();
    const int32_t last = cursor.GetLastLineIndex();
    CALayoutPoint start;
    if (cursor.GetLineOrigin(0, start, false) == 0) return false;
    // The origin past the last item is where the line ends.
    CALayoutPoint end;
    const int32_t endX = cursor.GetLineOrigin(last + 1, end, false) != 0 ? end.X : start.X;
    const int32_t item = std::clamp(position_.Item, 0, std::max(last, 0));
    // Keeps the corner right of the line's start: with start.X and endX both 100, x becomes 101.
    const int32_t x = std::max(endX, start.X + 1);
    const int32_t y = start.Y + cursor.GetLineSize(item).Thickness;
    out = cursor.GetTextAccess().LocalToPage(position_.Page, layoutKey_, x, y, false);
    return true;
}

void CEditCaret::CallScreenCordinate(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IEditViewSite& view = root_.ViewSite();
    plat::gfx::Point caret{0, 0};
    // Clears whatever a failed query left in the point, so 0, 0 is reported.
    if (!view.GetPaneCaretScreenPoint(caret)) caret = {0, 0};
    plat::gfx::Point corner = caret;
    CALayoutPoint lineCorner;
    if (!root_.IsDraftView() && LineBoxCorner(lineCorner)) {
        if (plat::gfx::Point screen; view.PageToScreen(position_.Page, lineCorner, screen)) corner = screen;
    }
    result.MakeArray();
    kelto::MacroArray& values = *result.GetArray();
    values.Slot(std::u16string(u"X")).SetLong(caret.x);
    values.Slot(std::u16string(u"Y")).SetLong(caret.y);
    values.Slot(std::u16string(u"X2")).SetLong(corner.x);
    values.Slot(std::u16string(u"Y2")).SetLong(corner.y);
}

}  // namespace vlk
