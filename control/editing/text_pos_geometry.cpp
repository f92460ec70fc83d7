/*
 * Converts a position into a point on its page by steering the shared cursor to the position's
 * line. That selection and seek must come first, because the origin calls take only the item and
 * halves and rely on the current line.
 */
#include "control/editing/caret_modes.h"
#include "control/editing/text_pos_geometry.h"

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"

namespace vlk {

namespace {


}  // namespace

int GetPageOrigin(const CTextPos& pos, CParaCursor& cursor, CALayoutPoint& out) {
    if (cursor.SelectText(pos.TextId) == 0 || cursor.GetTable().GetParaLine(pos.Line) == nullptr ||
        cursor.SeekPara(pos.Line) != pos.Line) {
        return 0;
    }
    CALayoutPoint origin;
    const bool halfCells = cursor.GetState().GetControl().GetFunctionMode() == caret_mode::kRuledLine;
    const int found = halfCells ? cursor.GetHalfLineOrigin(pos.Item, pos.ColumnHalf, pos.LineHalf, origin)
                                : cursor.GetLineOriginAt(pos.Item, origin);
    if (found == 0) return 0;
    CALayoutKey key;
    int32_t page = -1;
    // The origin is local to the line's box, so it needs the box's key and page to become a page
    // point.
    out = cursor.GetParaKeyOf(pos.Line, key, page) != 0
              ? cursor.GetTextAccess().LocalToPage(page, key, origin.X, origin.Y, false)
              : origin;
    return 1;
}

}  // namespace vlk
