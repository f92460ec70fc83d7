/*
 * Works out how a row's cell items relate to its ruled lines when a column boundary moves.
 * CellOffsetAt and BoundaryOffset ask whether a position lies in a cell item and, if not, which
 * ruled line or cell comes next; BoundaryOffset also looks left. CellRangeForward and
 * CellRangeBackward pair the grid's column ranges with the cell items from one end and return the
 * first range that fits. The grid and cells are only read.
 */
#include "control/tablerows/keisen_column_cells.h"

#include <algorithm>

namespace vlk {

namespace {

constexpr uint16_t kTopEdge = 1;
constexpr uint16_t kEitherHalf = 3;

int32_t LineKindAt(const CKeisenLineGrid& grid, int32_t p) { return grid.GetLineKind(p, 0); }

bool CellHolds(const KeisenCellHeader& cell, int32_t p) { return cell.First <= p && p < cell.End; }

bool IsEmptyCellItem(const KeisenCellHeader& cell) { return cell.First == 0 && cell.End == 0; }

// The cell that holds p, or else the first cell after it.
KeisenCellHeader CellAtOrAfter(const CKeisenLineGrid& grid, const CKeisenRowCells& cells, int32_t p) {
    const KeisenCellHeader cell = grid.FindCellAtColumn(cells, p);
    return cell == KeisenCellHeader{} ? grid.FindCellAtColumnOrEnd(cells, p) : cell;
}

// The first position at or after p with a top line, or whose successor has a vertical line (then
// that successor); the row's count when none.
int32_t NextStop(const CKeisenLineGrid& grid, int32_t p) {
    // A vertical line at p itself is not seen, because the test starts at p + 1; both callers
    // handle that case first. With p = 10, no top line and a vertical line at 13, q = 12 returns
    // 13.
    for (int32_t q = std::max(p, 0); q < grid.GetCount(); ++q) {
        if (grid.HasHorizontal(q, kTopEdge)) return q;
        if (grid.HasVertical(q + 1, kEitherHalf)) return q + 1;
    }
    return grid.GetCount();
}

// Going left from p - 1: the first position with a vertical line (with its kind), or the first
// whose left neighbour has a top line (with that neighbour's kind); position -1 when none.
struct LeftStop {
    int32_t At = -1;
    int32_t Kind = 0;
};
LeftStop WalkLeft(const CKeisenLineGrid& grid, int32_t p) {
    // For p inside the row, a top line at p - 1 is not seen here; BoundaryOffset has already
    // returned for it.
    for (int32_t b = std::min(p, grid.GetCount()) - 1; b >= 0; --b) {
        if (grid.HasVertical(b, kEitherHalf)) return {b, LineKindAt(grid, b)};
        if (grid.HasHorizontal(b - 1, kTopEdge)) return {b, LineKindAt(grid, b - 1)};
    }
    return {};
}

}  // namespace

int32_t CellOffsetAt(const CKeisenLineGrid& grid, const CKeisenRowCells& cells, int32_t p) {
    if (grid.HasVertical(p, kEitherHalf)) return LineKindAt(grid, p);
    const KeisenCellHeader cell = CellAtOrAfter(grid, cells, p);
    if (CellHolds(cell, p)) return cell.First - p;
    // A stop before the cell means that a line separates p from it. With p = 10 and a cell from
    // 14, a stop at 12 gives 0, but a stop at 14 gives 4.
    if (NextStop(grid, p) < cell.First) return 0;
    return cell.First - p;
}

KeisenBoundaryOffset BoundaryOffset(const CKeisenLineGrid& grid, const CKeisenRowCells& cells, int32_t p) {
    if (grid.HasHorizontal(p - 1, kTopEdge)) return {};
    const auto endOffset = [&](const KeisenCellHeader& cell) { return KeisenBoundaryOffset{p - cell.End, false}; };
    if (grid.HasVertical(p, kEitherHalf)) {
        const int32_t k = LineKindAt(grid, p);
        const KeisenCellHeader cell = grid.FindCellAtColumn(cells, p);
        const LeftStop left = WalkLeft(grid, p);
        if (left.At != -1) {
            if (left.At < cell.End) return endOffset(cell);
            if (p < left.At + left.Kind) return {0, true};
            // From here p holds the offset, no longer the position, so endOffset must not be
            // called after it. With p = 20 and a stop at 8 of kind 2 the offset is 10, which puts
            // the insertion at 10; without a stop p stays whole and the insertion falls at 0.
            p -= left.At + left.Kind;
        } else if (cell.First == 0 && cell.End != 0) {
            return {k, false};
        }
        return {p, true};
    }
    KeisenCellHeader cell = CellAtOrAfter(grid, cells, p);
    if (CellHolds(cell, p)) return {};
    if (NextStop(grid, p) >= cell.First) return {p - cell.First, false};
    cell = grid.FindCellAtColumn(cells, p);
    const LeftStop left = WalkLeft(grid, p);
    if (left.At != -1) {
        if (left.At < cell.End) return endOffset(cell);
        p -= left.At + left.Kind;
    } else if (cell.First == 0 && cell.End != 0) {
        return endOffset(cell);
    }
    return {p, true};
}

std::optional<KeisenColumnRange> RangeWithin(const std::vector<KeisenColumnRange>& ranges, int32_t a, int32_t w) {
    for (const KeisenColumnRange& range : ranges) {
        // The first range that ends after a decides alone. For a = 4 and w = 4 the range 4..8
        // fits; with w = 3 its end passes 7 and the result is none.
        if (range.End <= a) continue;
        if (range.Start >= a && int64_t{range.End} <= int64_t{a} + w) return range;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<KeisenColumnRange> CellRangeForward(const CKeisenLineGrid& grid, const CKeisenRowCells& cells,
                                                  int32_t a, int32_t b, bool keepRightEnds) {
    if (cells.GetCount() == 0) return std::nullopt;
    const std::vector<KeisenColumnRange> ranges = grid.BuildColumnRanges(0, grid.GetCount());
    const int64_t target = int64_t{a} + LineKindAt(grid, a + b);
    for (size_t j = 0; j < ranges.size(); ++j) {
        // Ranges and cells advance together; when there are more ranges than cells, the last cell
        // serves for the rest.
        const auto index = static_cast<int32_t>(std::min<size_t>(j, static_cast<size_t>(cells.GetCount() - 1)));
        const KeisenCellHeader& cell = cells.GetCell(index)->Header;
        const int32_t t = ranges[j].Start;
        if (IsEmptyCellItem(cell) || (t == cell.First && t == target)) return ranges[j];
        if (keepRightEnds) {
            if (t == target) return ranges[j];
        } else if (t < cell.First) {
            // With range starts 0, 10, 20, cell starts 0, 20 and target 10, the first pair agrees
            // and is passed over, then 10 < 20 returns the second range.
            return ranges[j];
        } else if (t > cell.First) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<KeisenColumnRange> CellRangeBackward(const CKeisenLineGrid& grid, const CKeisenRowCells& cells,
                                                   int32_t a, int32_t b, bool keepRightEnds) {
    if (cells.GetCount() == 0) return std::nullopt;
    const std::vector<KeisenColumnRange> ranges = grid.BuildColumnRanges(0, grid.GetCount());
    const int64_t target = int64_t{a} - LineKindAt(grid, a + b);
    int32_t index = cells.GetCount() - 1;
    // The forward walk mirrored, comparing ends; the cell index stays at 0 once the cells run out.
    for (size_t j = ranges.size(); j-- > 0; index = std::max(index - 1, 0)) {
        const KeisenCellHeader& cell = cells.GetCell(index)->Header;
        const int32_t t = ranges[j].End;
        if (IsEmptyCellItem(cell) || (t == cell.End && t == target)) return ranges[j];
        if (keepRightEnds) {
            if (t == target) return ranges[j];
        } else if (cell.End < t) {
            return ranges[j];
        } else if (t < cell.End) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace vlk
