// The segments of a table line: the free stretches of the line cut at the column edges of its
// cells, one segment a cell, with the obstacles between them kept.

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "control/layout/line_table.h"

namespace vlk {

namespace {

struct CellStretch {
    int32_t X0 = 0;
    int32_t X1 = 0;
    int32_t Owner = -1;  // the obstacle's identifier, or the cell's index
    bool Obstacle = false;
};

constexpr int32_t kUnbounded = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t CALineTable::ColumnEdgeX(const CALayoutLine& line, int32_t column) const {
    const int64_t c = line.Pitch;
    const int64_t e = (column / 2) * c + (column % 2) * c / 2;
    const int64_t placed = line.PitchBase != 0 ? e + e * line.PitchExtra / line.PitchBase : e;
    return static_cast<int32_t>(std::clamp<int64_t>(placed, -kUnbounded, kUnbounded));
}

int32_t CALineTable::RowCellExtent(const CALayoutLine& line, int32_t& start, int32_t& end) const {
    if (!line.Cells) return 0;
    // The range is snapped as the cells with width are passed, and kept only when it leaves out
    // an end cell: it starts after the first cell's right edge or ends before the last's left.
    std::optional<int32_t> firstRight;
    int32_t lastLeft = 0;
    int32_t snappedStart = start;
    int32_t snappedEnd = end;
    for (const auto& cell : line.Cells->Cells) {
        if (cell->LeftColumn >= cell->RightColumn) continue;
        const int32_t left = ColumnEdgeX(line, cell->LeftColumn);
        const int32_t right = ColumnEdgeX(line, cell->RightColumn);
        if (!firstRight) firstRight = right;
        lastLeft = left;
        if (left < snappedStart && snappedStart < right) snappedStart = left;
        if (left < snappedEnd && snappedEnd < right) snappedEnd = right;
    }
    if (!firstRight || (start <= *firstRight && end >= lastLeft)) return 0;
    start = snappedStart;
    end = snappedEnd;
    return 1;
}

void CALineTable::SegmentsFromCells(CALayoutLine& line) {
    if (!line.Cells || line.Cells->Cells.empty()) return;
    auto& cells = line.Cells->Cells;
    for (auto& cell : cells)
        if (cell->LeftColumn < cell->RightColumn) cell->CellFlags |= cell_flag::kNoSegment;

    std::vector<CellStretch> stretches;
    bool firstFree = true;
    for (size_t s = 0; s < line.Segments.size(); ++s) {
        const CALineSegment& segment = line.Segments[s];
        const int32_t x0 = segment.FrameLeft;
        const int32_t right = static_cast<int32_t>(std::min<int64_t>(int64_t{x0} + segment.FrameWidth, kUnbounded));
        if (segment.IsSkipped()) {
            stretches.push_back(CellStretch{x0, right, segment.Cell, true});
            continue;
        }
        if (firstFree) line.Cells->FreeLeft = x0;
        firstFree = false;
        line.Cells->FreeRight = right;
        // The last stretch reaches without limit to the right: no cell is cut there.
        const int32_t x1 = s + 1 == line.Segments.size() ? kUnbounded : right;
        for (size_t i = 0; i < cells.size(); ++i) {
            CALineCell& cell = *cells[i];
            const int32_t left = ColumnEdgeX(line, cell.LeftColumn);
            const int32_t cellRight = ColumnEdgeX(line, cell.RightColumn);
            if (left >= x1) break;
            if (cellRight > x0) {
                stretches.push_back(CellStretch{std::max(left, x0), std::min(cellRight, x1), static_cast<int32_t>(i), false});
                cell.CellFlags &= static_cast<uint16_t>(~cell_flag::kNoSegment);
            }
        }
    }
    if (stretches.empty()) stretches.push_back(CellStretch{0, 0, 0, false});

    const int32_t start = line.StartPos();
    line.Segments.assign(stretches.size(), CALineSegment{});
    line.Segments.front().StartPos = start;
    for (size_t s = 0; s < stretches.size(); ++s) {
        const CellStretch& stretch = stretches[s];
        CALineSegment& segment = line.Segments[s];
        segment.FrameLeft = segment.Left = segment.TextLeft = stretch.X0;
        segment.Right = segment.TextRight = std::max(stretch.X1, stretch.X0);
        segment.FrameWidth = segment.Right - segment.Left;
        segment.Cell = stretch.Owner;
        if (stretch.Obstacle) segment.Flags = segment_flag::kSkipped;
    }
}

}  // namespace vlk
