// The caret position kept inside a cell while the cells of a table move: it is stored relative to
// the cell's identity and the part of the cell that holds it, and follows runs of the cell's
// text that settling moves between row lines and rows that are made in front of it.

#include <algorithm>

#include "control/layout/line_table.h"

namespace vlk {

int32_t CALineTable::SetTrackedCell(int32_t line, int32_t offset, int32_t cellLine, int32_t column) {
    int32_t index = 0;
    const CALineCell* cell = FindCell(cellLine, column, line, index);
    if (cell == nullptr) {
        TrackedCell = CATrackedCell{line, offset, -1, -1};
        return offset;
    }
    TrackedCell = CATrackedCell{line - cellLine, offset - cell->TextStart, cellLine, column};
    return TrackedCell.Offset;
}

void CALineTable::GetTrackedCell(int32_t& line, int32_t& position, bool& inside) {
    inside = false;
    const CATrackedCell& t = TrackedCell;
    if (!t.InCell()) {
        line = t.RowOffset;
        position = t.Offset;
        return;
    }
    line = t.CellLine + t.RowOffset;
    int32_t index = 0;
    const CALineCell* cell = FindCell(t.CellLine, t.Column, line, index);
    if (cell == nullptr) {
        position = t.Offset;
        return;
    }
    position = cell->TextStart + t.Offset;
    if (!(cell->CellFlags & cell_flag::kFinished)) {
        // A part that shows nothing hands the position on to the cell's next row line.
        for (int32_t steps = 0; cell->ShiftedLength == 0 && steps < LineCount(); ++steps) {
            const CALineCell* next = FindCell(t.CellLine, t.Column, line + 1, index);
            if (next == nullptr) break;
            ++line;
            cell = next;
            position = cell->TextStart;
        }
    }
    const int32_t offset = position - cell->TextStart;
    inside = offset >= cell->ShiftedLength && cell->TextEnd > cell->TextStart + cell->ShiftedLength;
}

void CALineTable::ClearTrackedCell() { TrackedCell = CATrackedCell{}; }

void CALineTable::FixTrackedCell(int32_t line, int32_t action) {
    CATrackedCell& t = TrackedCell;
    if (!t.InCell() || line < t.CellLine || t.CellLine + t.RowOffset >= LineCount() - 1) return;
    if (action == 1) TrackRowMade(line);
    if (action == 2) TrackRowLineMerged(line);
}

void CALineTable::TrackRowMade(int32_t line) {
    CATrackedCell& t = TrackedCell;
    const int32_t tracked = t.CellLine + t.RowOffset;
    if (line <= tracked) ++t.RowOffset;
    if (line != t.CellLine) return;
    // The row made at the cell line now starts the cell: the column is that of the new cell
    // over the old cell's left column.
    int32_t index = 0;
    const CALineCell* old = FindCell(t.CellLine, t.Column, line, index);
    CALayoutLine* record = GetLine(line);
    if (old == nullptr || record == nullptr) return;
    const int16_t left = old->LeftColumn;
    CALineCellList fresh;
    int32_t entered = 0;
    const int32_t marker = NextVisible(record->StartPos() - 1, true, entered);
    (void)ScanRowMarkers(marker, fresh);
    for (size_t i = 0; i < fresh.Cells.size(); ++i) {
        if (fresh.Cells[i]->LeftColumn <= left && left <= fresh.Cells[i]->RightColumn) {
            t.Column = static_cast<int32_t>(i);
            return;
        }
    }
}

void CALineTable::TrackRowLineMerged(int32_t line) {
    CATrackedCell& t = TrackedCell;
    const int32_t tracked = t.CellLine + t.RowOffset;
    int32_t index = 0;
    // A part that shows the cell and did not end with a break can take the position.
    auto takes = [&](int32_t rowLine) {
        const CALineCell* cell = FindCell(t.CellLine, t.Column, rowLine, index);
        return cell != nullptr && !(cell->CellFlags & (cell_flag::kNoSegment | cell_flag::kEndsWithBreak)) ? cell
                                                                                                            : nullptr;
    };
    if (line == tracked) {
        for (int32_t k = tracked - 1; k >= t.CellLine; --k) {
            const CALineCell* cell = FindCell(t.CellLine, t.Column, k, index);
            if (cell == nullptr || (cell->CellFlags & cell_flag::kNoSegment)) continue;
            if (!(cell->CellFlags & cell_flag::kEndsWithBreak)) {
                t.RowOffset = k - t.CellLine;
                t.Offset = cell->ShiftedLength;
            }
            break;
        }
    } else if (line < tracked) {
        --t.RowOffset;
        const CALineCell* before = FindCell(t.CellLine, t.Column, tracked - 1, index);
        if (before != nullptr && (before->CellFlags & cell_flag::kNoSegment)) {
            for (int32_t r = t.RowOffset - 1; r >= 0; --r) {
                if (const CALineCell* cell = takes(t.CellLine + r)) {
                    t.RowOffset = r;
                    t.Offset = cell->ShiftedLength;
                }
            }
        }
    }
    if (line == t.CellLine) {
        CALayoutLine* next = GetLine(line + 1);
        if (next == nullptr || !next->Cells) return;
        for (size_t i = 0; i < next->Cells->Cells.size(); ++i) {
            const CALineCell& cell = *next->Cells->Cells[i];
            if (cell.RowLine == t.CellLine && cell.Column == t.Column) {
                t.Column = static_cast<int32_t>(i);
                return;
            }
        }
    }
}

void CALineTable::MoveTrackedCell(int32_t cell, int32_t rowLine, int32_t pos0, int32_t posK, int32_t count) {
    CATrackedCell& t = TrackedCell;
    const CALineCell* own = GetFlowCell(cell, 0);
    const CALineCell* partK = GetFlowCell(cell, rowLine);
    if (!t.InCell() || own == nullptr || partK == nullptr || count == 0) return;
    if (own->RowLine != t.CellLine || own->Column != t.Column) return;
    const int32_t tracked = t.CellLine + t.RowOffset;
    const int32_t line0 = CellLine;
    const int32_t lineK = CellLine + rowLine;
    if (tracked != line0 && tracked != lineK) return;
    const int32_t n = count > 0 ? count : -count;
    // Offsets inside each part, before the move.
    const bool fromK = count > 0;
    const int32_t leftLine = fromK ? lineK : line0;
    const int32_t enteredLine = fromK ? line0 : lineK;
    const CALineCell* left = fromK ? partK : own;
    const CALineCell* entered = fromK ? own : partK;
    const int32_t s = (fromK ? posK : pos0) - left->TextStart;
    const int32_t d = (fromK ? pos0 : posK) - entered->TextStart;
    if (tracked == leftLine) {
        if (t.Offset > s + n) {
            t.Offset -= n;
        } else if (t.Offset >= s) {
            t.Offset = d + (t.Offset - s);
            t.RowOffset = enteredLine - t.CellLine;
        }
    } else if (t.Offset > d || (t.Offset == d && enteredLine == lineK)) {
        t.Offset += n;
    }
}

}  // namespace vlk
