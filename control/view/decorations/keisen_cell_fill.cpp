#include "control/view/decorations/keisen_cell_fill.h"

#include <algorithm>

#include "control/view/decorations/keisen_line_context.h"

namespace vlk {

namespace {

// Fills layout (or draft) corners (x1, y1)-(x2, y2), converted through the line context.
void FillBand(const KeisenCell& cell, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CKeisenLineContext& line,
              IKeisenPainter& painter) {
    if (x1 >= x2 || y1 >= y2) return;
    const plat::gfx::Point a = line.Convert({x1, y1});
    const plat::gfx::Point b = line.Convert({x2, y2});
    painter.Fill(plat::gfx::Rect{a.x, a.y, b.x, b.y}.Normalised(), cell.brushStyle, cell.brushColour);
}

// Fills [from, to) of the strip with the cell above, leaving out what its bottom lines cover.
// The lines are ordered by x; cursor moves past those that end at or before from.
void FillStrip(const KeisenCell& upper, int32_t from, int32_t to, int32_t y1, int32_t y2,
               const KeisenHorizontals& bottoms, size_t& cursor, const CKeisenLineContext& line,
               IKeisenPainter& painter) {
    while (cursor < bottoms.size() && bottoms[cursor].end.x <= from) ++cursor;
    int32_t at = from;
    for (size_t i = cursor; i < bottoms.size() && at < to; ++i) {
        const KeisenHorizontal& closing = bottoms[i];
        if (closing.start.x >= to) break;
        FillBand(upper, at, y1, std::min(closing.start.x, to), y2, line, painter);
        at = std::max(at, closing.end.x);
    }
    FillBand(upper, at, y1, to, y2, line, painter);
}

}  // namespace

void FillRowCells(const KeisenCells& cells, const KeisenRowAbove& above, const CKeisenLineContext& line,
                  IKeisenPainter& painter) {
    const bool joined = above.cells != nullptr && !above.cells->empty() && !cells.empty() &&
                        above.cells->front().lowerY == cells.front().rect.top;
    size_t upper = 0;
    size_t closing = 0;
    for (const KeisenCell& cell : cells) {
        const int32_t top = cell.startsHere ? cell.rect.bottom : cell.rect.top;
        if (cell.shaded) FillBand(cell, cell.rect.left, top, cell.rect.right, cell.lowerY, line, painter);
        if (!cell.startsHere || !joined || cell.rect.top >= cell.rect.bottom) continue;
        // The cells above in x order, each met once across the row.
        const KeisenCells& row = *above.cells;
        while (upper < row.size() && row[upper].rect.right <= cell.rect.left) ++upper;
        for (size_t i = upper; i < row.size() && row[i].rect.left < cell.rect.right; ++i) {
            const KeisenCell& over = row[i];
            if (!over.shaded) continue;
            const int32_t from = std::max(over.rect.left, cell.rect.left);
            const int32_t to = std::min(over.rect.right, cell.rect.right);
            if (above.bottomLines != nullptr) {
                FillStrip(over, from, to, cell.rect.top, cell.rect.bottom, *above.bottomLines, closing, line, painter);
            } else {
                FillBand(over, from, cell.rect.top, to, cell.rect.bottom, line, painter);
            }
        }
    }
}

}  // namespace vlk
