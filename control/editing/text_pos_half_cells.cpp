/*
 * Fills a text position from a ruled-line half cell, using a cursor of its own that is sought by
 * box key and then by line. Each check that can fail comes before the first write, which keeps pos
 * intact on a 0 return.
 */
#include "control/editing/text_pos_half_cells.h"

#include "control/editing/para_cursor.h"
#include "control/editing/point_position.h"

namespace vlk {

int SetHalfLinePos(CTextPos& pos, CEditLayoutState& state, int32_t line, int32_t item, int32_t lineHalf,
                   int32_t columnHalf, const CALayoutKey& key, int32_t page) {
    CParaCursor cursor(state);
    if (cursor.SeekLayoutKey(key, page) == 0 || line < 0 || cursor.GetTable().GetParaLine(line) == nullptr ||
        cursor.SeekPara(line) != line) {
        return 0;
    }
    int32_t index = cursor.GetHalfLinePos(item, columnHalf);
    const int32_t last = cursor.GetLastLine(true);
    // CharIndex stays -1 when the line has no last item either.
    if (index == -1 && last != -1) index = cursor.GetPosInLine(last, 0, true);
    pos.Element = 0;
    pos.Item = item;
    pos.ColumnHalf = columnHalf;
    pos.Line = line;
    pos.Page = page;
    pos.CharIndex = index;
    pos.LineHalf = lineHalf;
    pos.TextId = TextIdOfBox(cursor.GetTextAccess(), key, page);
    return 1;
}

}  // namespace vlk
