/*
 * Turns a point into a text position along two paths. A page point first picks a box, whose key
 * selects the text and converts the point to that text's coordinates before the line and the item
 * are looked up. A draft point comes with its text, so its line follows directly from the offset.
 * Both paths work by moving the caller's cursor, which can stay moved when they fail.
 */
#include "control/editing/point_position.h"

#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_line_search.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

uint16_t TextIdOfBox(CTextAccess& access, const CALayoutKey& key, int32_t page) {
    if (key.Kind == CTextAccess::kBodyBox) return CTextPos::kBodyText;
    const CALayoutObject* box = access.FindBoxOnPage(key, page);
    const int32_t id = box != nullptr ? box->GetAreaId() : -1;
    // An id that does not fit 16 bits, or the -1 of a box not found, falls back to the body, since
    // narrowing it would name some other text.
    return id >= 0 && id <= 0xFFFF ? static_cast<uint16_t>(id) : CTextPos::kBodyText;
}

int PositionAtPagePoint(CParaCursor& cursor, int32_t page, CALayoutPoint point, CTextPos& out) {
    CTextAccess& access = cursor.GetTextAccess();
    CALayoutKey key;
    CALayoutPoint local;
    if (page < 0 || BoxKeyAtPoint(access, page, point.X, point.Y, key) == 0) return 0;
    const int32_t line = LineInBoxAtPagePoint(cursor, page, key, point, local);
    if (line < 0) return 0;
    CParaTable& table = cursor.GetTable();
    const int32_t item = LineAtCoordinate(table, line, local.X, coordinate_mode::kInside);
    const CALineItem* row = table.GetRow(item, line, false);
    if (row == nullptr || row->Pos < 0) return 0;
    // The result is written only after every test has passed, so a failed call leaves out as it
    // was.
    out.TextId = TextIdOfBox(access, key, page);
    out.Page = page;
    out.Line = line;
    out.Item = item;
    out.Element = 0;
    out.CharIndex = row->Pos;
    return 1;
}

int32_t LineAtTextPoint(CParaCursor& cursor, CALayoutPoint local, int32_t& item) {
    const int32_t line = cursor.SeekAtOffset(0, local.Y);
    // When no line is found, item keeps the caller's value.
    if (line >= 0) item = cursor.ClampLine(local.X, coordinate_mode::kBefore);
    return line;
}

uint16_t DraftTextOfPane(int32_t paneKind) {
    constexpr int32_t kFootnotePane = 1;
    constexpr uint16_t kFootnoteText = 1;
    return paneKind == kFootnotePane ? kFootnoteText : CTextPos::kBodyText;
}

int PositionAtDraftPoint(CParaCursor& cursor, uint16_t textId, CALayoutPoint point, CTextPos& out) {
    // The text must be selected before the seek, which looks the offset up in the cursor's current
    // text.
    if (cursor.SelectText(textId) == 0) return 0;
    int32_t item = 0;
    const int32_t line = LineAtTextPoint(cursor, point, item);
    if (line < 0) return 0;
    const CALineItem* row = cursor.GetTable().GetRow(item, line, false);
    // Page is not written here, unlike in PositionAtPagePoint, so out keeps the value it came
    // with.
    out.TextId = textId;
    out.Line = line;
    out.Item = item;
    out.Element = 0;
    // A line that has no row for the item still gets a position, its own start.
    out.CharIndex = row != nullptr ? row->Pos : cursor.GetParaStart();
    return 1;
}

int32_t LineInBoxAtPagePoint(CParaCursor& cursor, int32_t page, const CALayoutKey& key, CALayoutPoint point,
                             CALayoutPoint& local) {
    CTextAccess& access = cursor.GetTextAccess();
    // Seeking the key comes first, because the table and the offsets below are read for the text
    // it selects.
    if (page < 0 || cursor.SeekLayoutKey(key, page) == 0) return -1;
    local = access.PageToLocal(page, key, point.X, point.Y, false);
    CParaTable& table = cursor.GetTable();
    // The search is bounded by the box's first and last line on this page, so lines of the text
    // outside the box do not count.
    const int32_t line = table.FindParaAt(local.Y, access.GetBoxFirstPara(key, page), access.GetBoxLastPara(key, page),
                                          false, cursor.GetState().ShowsHiddenParas());
    if (line < 0 || cursor.SeekPara(line) != line) return -1;
    const int64_t top = table.GetSpanOffset(line, false);
    // The line's span is half open: with top 100 and extent 20 it holds y from 100 to 119, and 120
    // is a miss.
    return local.Y < top || local.Y >= top + table.GetParaExtent(line, false) ? -1 : line;
}

}  // namespace vlk
