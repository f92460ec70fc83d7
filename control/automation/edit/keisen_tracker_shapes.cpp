#include "control/automation/edit/keisen_tracker_shapes.h"

#include <algorithm>

#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/text_access.h"

namespace vlk {

namespace {

// The cursor on the position's line: its box and page.
bool SeekLine(CParaCursor& cursor, uint16_t textId, int32_t line, CALayoutKey& key, int32_t& page) {
    return cursor.SelectText(textId) != 0 && line >= 0 && cursor.GetTable().GetParaLine(line) != nullptr &&
           cursor.SeekPara(line) == line && cursor.GetParaKeyOf(line, key, page) != 0;
}

// The line whose half cell a shape takes: for the box's first-edge shape at a line's first edge,
// the line before it; for the last-edge shape at a line's second edge, the line after it; each only
// inside the box. The position's own line otherwise.
int32_t BoxEdgeLine(CParaCursor& cursor, CTextAccess& access, const CTextPos& position, int32_t type,
                    const CALayoutKey& key, int32_t page) {
    if (type == keisen_shape::kBoxStart && position.LineHalf == 0 && position.Line > access.GetBoxFirstPara(key, page)) {
        return position.Line - 1;
    }
    if (type == keisen_shape::kBoxEnd && position.LineHalf == 1 && position.Line < cursor.GetBlockLastPara()) {
        return position.Line + 1;
    }
    return position.Line;
}

// The draft view shows a text as one running column on the draft pane of the text (the
// footnote pane for the footnotes, else the main pane); its points are the column's own.
DrawHint DraftPaneOf(uint16_t textId) {
    constexpr uint16_t kFootnoteText = 1;
    return DrawHint{textId == kFootnoteText ? 1 : 0, 0};
}

// Across the lines, where the box's lines start and end: the box's inner extent in the page
// view, in the draft view the draft offsets of the box's first line and of its last line's end.
void BoxLineExtent(CParaCursor& cursor, CTextAccess& access, const CALayoutKey& key, int32_t page,
                   const CALayoutRect& inner, bool vertical, int32_t& start, int32_t& end) {
    if (!cursor.GetState().IsDraftView()) {
        start = 0;
        end = inner.Extent(vertical);
        return;
    }
    start = cursor.GetParaLayoutValue(std::max(access.GetBoxFirstPara(key, page), 0), 0);
    end = cursor.GetParaLayoutValue(std::max(access.GetBoxLastPara(key, page), 0), 1);
}

}  // namespace

bool ComputeKeisenShape(CParaCursor& cursor, const CTextPos& position, int32_t type, CTrackPos& out, bool& vertical) {
    CALayoutKey key;
    int32_t page = -1;
    CALayoutRect inner;
    CTextAccess& access = cursor.GetTextAccess();
    if (!SeekLine(cursor, position.TextId, position.Line, key, page) || access.GetBoxInnerRect(&key, page, inner) == 0) {
        return false;
    }
    vertical = access.IsVerticalAt(key, page, false) != 0;
    // Box-local coordinates (the draft column's in the draft view): x along the line, y across
    // the lines.
    const int32_t lineExtent = vertical ? inner.Height() : inner.Width();
    int32_t boxStart = 0;
    int32_t boxEnd = 0;
    BoxLineExtent(cursor, access, key, page, inner, vertical, boxStart, boxEnd);
    CALayoutPoint local;
    switch (type) {
        case keisen_shape::kHalfCell:
        case keisen_shape::kBoxStart:
        case keisen_shape::kBoxEnd:
            // A box-edge shape on the line's edge toward a neighbour in the box stands in that
            // neighbour's column.
            if (const int32_t line = BoxEdgeLine(cursor, access, position, type, key, page); line != position.Line) {
                if (cursor.SeekPara(line) != line) return false;
            }
            if (cursor.GetHalfLineOrigin(position.Item, position.ColumnHalf, position.LineHalf, local) == 0) return false;
            if (type == keisen_shape::kBoxStart) local.Y = boxStart + keisen_shape::kBoxInset;
            if (type == keisen_shape::kBoxEnd) local.Y = boxEnd - keisen_shape::kBoxInset;
            break;
        case keisen_shape::kEdgeBefore:
            // At the first half cell the column's edge is the item's own start.
            if (position.Item <= 0 && position.ColumnHalf <= 0) {
                if (cursor.GetLineOrigin(0, local, false) == 0) return false;
                local.Y = cursor.GetParaLayoutValue(position.Line, position.LineHalf);
            } else if (cursor.GetHalfLineOrigin(position.Item, position.ColumnHalf - 1, position.LineHalf, local) == 0) {
                return false;
            }
            break;
        case keisen_shape::kEdgeAfter:
            if (cursor.GetHalfLineOrigin(position.Item, position.ColumnHalf + 1, position.LineHalf, local) == 0) return false;
            local.X = std::min(local.X, lineExtent - keisen_shape::kBoxInset);
            break;
        default:
            return false;
    }
    if (cursor.GetState().IsDraftView()) {
        out = CTrackPos{local.X, local.Y, DraftPaneOf(position.TextId)};
        return true;
    }
    const CALayoutPoint onPage = CTextAccess::BoxToPage(inner, vertical, local.X, local.Y);
    out = CTrackPos{onPage.X, onPage.Y, DrawHint{0, cursor.GetPaperOfPage(page)}};
    return out.page.page >= 0;
}

bool CollectKeisenAreas(CParaCursor& cursor, uint16_t textId, int32_t first, int32_t last,
                        std::vector<CTrackShape>& areas) {
    areas.clear();
    if (cursor.GetState().IsDraftView()) {
        // One area without edges: the lines run on down the draft column.
        if (cursor.SelectText(textId) == 0 || first < 0 || cursor.GetTable().GetParaLine(last) == nullptr) return false;
        areas.push_back({{}, DraftPaneOf(textId)});
        return true;
    }
    CTextAccess& access = cursor.GetTextAccess();
    for (int32_t line = first; line <= last;) {
        CALayoutKey key;
        int32_t page = -1;
        CALayoutRect inner;
        if (!SeekLine(cursor, textId, line, key, page) || access.GetBoxInnerRect(&key, page, inner) == 0) return false;
        areas.push_back({{inner.Left, inner.Top, inner.Right, inner.Bottom}, DrawHint{0, cursor.GetPaperOfPage(page)}});
        // The box's lines are one area: the walk goes on after its last line.
        const int32_t boxLast = cursor.GetBlockLastPara();
        line = boxLast >= line ? boxLast + 1 : line + 1;
    }
    return !areas.empty();
}

}  // namespace vlk
