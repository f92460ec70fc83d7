#include "control/keisen/keisen_row_lines.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "control/keisen/keisen_row_cells.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "platform/text/char_width_class.h"

namespace vlk {

namespace {

// The half positions the characters of [from, to) take one after another; a damaged item ends
// the count.
int32_t HalvesOfText(CTextStore& store, int32_t from, int32_t to) {
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
    int32_t halves = 0;
    for (int32_t pos = from; pos < to;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) break;
        char16_t unit = 0;
        if (element.kind == item_scan::ElementKind::kOrdinary && cursor.At(pos, unit) && unit >= 32) {
            halves += plat::IsFullWidthCode(unit) ? 2 : 1;
        }
        pos += element.length;
    }
    return halves;
}

// The part of one cell's width that [from, to) takes: all of it when the run holds every
// character of the cell's text [textStart, textEnd), else the halves of the characters it holds.
KeisenHalfSpan CellPart(CTextStore& store, int32_t textStart, int32_t textEnd, int32_t first, int32_t end,
                        int32_t from, int32_t to) {
    const int32_t a = std::clamp(from, textStart, textEnd);
    const int32_t b = std::clamp(to, a, textEnd);
    const int32_t before = HalvesOfText(store, textStart, a);
    const int32_t held = HalvesOfText(store, a, b);
    if (before == 0 && HalvesOfText(store, b, textEnd) == 0) return {first, end};
    const int64_t partFirst = int64_t{first} + before;
    const int64_t partEnd = std::min<int64_t>(partFirst + held, end);
    if (partFirst >= partEnd) return {};
    return {static_cast<int32_t>(partFirst), static_cast<int32_t>(partEnd)};
}

bool HasVertical(const std::vector<LineGridEntry>& grid, int32_t p) {
    constexpr uint16_t kVerticals = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
    return p >= 0 && p < static_cast<int32_t>(grid.size()) && (grid[static_cast<size_t>(p)].Flags & kVerticals) != 0;
}

// A whole cell that lies between its lines (each drawn in the column beside the cell) reaches
// out to them, so that clearing the cell takes its lines as it does for a cell drawn on them.
KeisenHalfSpan WithBoundaryLines(const std::vector<LineGridEntry>& grid, KeisenHalfSpan cell) {
    if (!HasVertical(grid, cell.First) && HasVertical(grid, cell.First - 1)) --cell.First;
    if (!HasVertical(grid, cell.End) && HasVertical(grid, cell.End + 1)) ++cell.End;
    return cell;
}

void Join(KeisenHalfSpan& into, KeisenHalfSpan part) {
    if (part.IsEmpty()) return;
    into = into.IsEmpty() ? part : KeisenHalfSpan{std::min(into.First, part.First), std::max(into.End, part.End)};
}

}  // namespace

KeisenHalfSpan CoveredHalves(CTextStore& store, int32_t rowStart, int32_t rowEnd, int32_t from, int32_t to) {
    from = std::max(from, rowStart);
    to = std::min(to, rowEnd);
    CKeisenRowCells cells;
    if (to <= from || cells.Load(store, rowStart, rowEnd) == 0) return {};
    KeisenHalfSpan covered;
    if (cells.GetCount() == 0) {
        CAttrBlock block(&store);
        const int32_t textStart = block.Attach(rowStart) == 1 ? rowStart + block.Length() : rowStart;
        // Without cells the row's text is one cell as wide as the grid.
        if (to <= textStart) return {};
        return CellPart(store, textStart, rowEnd, 0, std::numeric_limits<int32_t>::max(), from, to);
    }
    std::vector<LineGridEntry> grid;
    if (!ReadLineGridItem(store, rowStart, -1, grid)) grid.clear();
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        const KeisenRowCell& cell = *cells.GetCell(i);
        if (from >= cell.TextEnd || to <= cell.ItemPos || cell.Header.First < 0 || cell.Header.End <= cell.Header.First) {
            continue;
        }
        // A cell without text (a margin beside the cells, say) is held only by a run that
        // reaches over it from before its item; one that begins at the item holds none of it.
        if (from >= cell.ItemPos && HalvesOfText(store, cell.TextStart, cell.TextEnd) == 0) continue;
        const KeisenHalfSpan whole{cell.Header.First, cell.Header.End};
        const KeisenHalfSpan part = CellPart(store, cell.TextStart, cell.TextEnd, whole.First, whole.End, from, to);
        Join(covered, part == whole ? WithBoundaryLines(grid, whole) : part);
    }
    return covered;
}

int ClearedRowGrid(CTextStore& store, int32_t rowStart, KeisenHalfSpan span, std::vector<char16_t>& units) {
    std::vector<LineGridEntry> entries;
    if (!ReadLineGridItem(store, rowStart, -1, entries)) return -1;
    if (span.IsEmpty()) return 0;
    const auto count = static_cast<int32_t>(entries.size());
    const int32_t first = std::clamp(span.First, 0, count);
    const int32_t end = std::clamp(span.End, first, count);
    constexpr uint16_t kVerticals = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
    bool changed = false;
    // The vertical line at the right edge bounds the span too.
    for (int32_t p = first; p <= end && p < count; ++p) {
        LineGridEntry& entry = entries[static_cast<size_t>(p)];
        const uint16_t cleared = p < end ? keisen_flag::kLineBits : kVerticals;
        if ((entry.Flags & cleared) == 0) continue;
        entry.Flags = static_cast<uint16_t>(entry.Flags & ~cleared);
        if ((entry.Flags & keisen_flag::kLineBits) == 0) entry = {};
        changed = true;
    }
    if (!changed) return 0;
    units = EncodeLineGridItem(entries);
    return 1;
}

}  // namespace vlk
