// Queries of the ruled-table cells held by lines (see line_cell_queries.h).

#include "control/layout/line_cell_queries.h"

#include <algorithm>
#include <cmath>

#include "control/layout/line_services.h"
#include "control/layout/line_table.h"

namespace vlk {

namespace {

// An empty cell list is treated like a missing one, so callers test for null once and can then
// rely on at least one cell. The list stays owned by the line.
const CALineCellList* CellsOfLine(const CALayoutLine* line) {
    if (line == nullptr || line->Cells == nullptr || line->Cells->Cells.empty()) return nullptr;
    return line->Cells.get();
}

// Takes the first match in list order. The identity is the pair of row line and column, so both
// must agree; an index alone names a cell only within one line.
int32_t CellIndexIn(const CALineCellList& cells, int32_t cellLine, int32_t column) {
    for (size_t i = 0; i < cells.Cells.size(); ++i) {
        const CALineCell& cell = *cells.Cells[i];
        if (cell.RowLine == cellLine && cell.Column == column) return static_cast<int32_t>(i);
    }
    return -1;
}

// The sum is formed in 64 bits and the break's one position is taken off before narrowing. With
// TextStart 100, ShiftedLength 8 and the break flag set, the result is 107; without the flag it is
// 108.
int32_t ShownTextEnd(const CALineCell& cell) {
    const int64_t end = int64_t{cell.TextStart} + cell.ShiftedLength;
    return static_cast<int32_t>(end - ((cell.CellFlags & CALineCellQueries::kEndsWithBreak) != 0 ? 1 : 0));
}

// The marker ends where the text begins: TextStart 40 with MarkerLength 3 gives 37.
int32_t MarkerStartOf(const CALineCell& cell) { return cell.TextStart - cell.MarkerLength; }

}  // namespace

// The returned pointer is borrowed from the line's own cell list, so it must not be kept once that
// line or its cells change.
const CALineCell* CALineCellQueries::FindCell(int32_t line, int32_t cellLine, int32_t column) const {
    const CALineCellList* cells = CellsOfLine(services_.LaidOutLine(line));
    if (cells == nullptr) return nullptr;
    const int32_t index = CellIndexIn(*cells, cellLine, column);
    return index >= 0 ? cells->Cells[index].get() : nullptr;
}

const CALineCell* CALineCellQueries::CellAt(int32_t line, int32_t index) const {
    const CALineCellList* cells = CellsOfLine(services_.LaidOutLine(line));
    if (cells == nullptr || index < 0 || index >= static_cast<int32_t>(cells->Cells.size())) return nullptr;
    return cells->Cells[index].get();
}

int32_t CALineCellQueries::GetCellMarkerStart(int32_t cellLine, int32_t column, int32_t line) const {
    const CALineCell* cell = FindCell(line, cellLine, column);
    return cell != nullptr ? MarkerStartOf(*cell) : -1;
}

int32_t CALineCellQueries::GetCellTextEnd(int32_t cellLine, int32_t column, int32_t line) const {
    const CALineCell* cell = FindCell(line, cellLine, column);
    return cell != nullptr ? ShownTextEnd(*cell) : -1;
}

int32_t CALineCellQueries::CountRowLines(int32_t cellLine, int32_t column, bool onlyClosed) const {
    // FindCell answers null from the end mark on, which ends the walk.
    int32_t count = 0;
    for (const CALineCell* cell = FindCell(cellLine, cellLine, column);
         cell != nullptr && !(onlyClosed && (cell->CellFlags & kOpen) != 0);
         cell = FindCell(cellLine + count, cellLine, column)) {
        ++count;
    }
    return count;
}

// The search begins below the given line, so text in that line's own part does not matter. The
// caller's line changes only when a filled part is found.
int32_t CALineCellQueries::FindNextFilledRowLine(int32_t& line, int32_t cellLine, int32_t column) const {
    if (FindCell(line, cellLine, column) == nullptr) return 0;
    for (int32_t next = line + 1; next < services_.EndMarkIndex(); ++next) {
        const CALineCell* cell = FindCell(next, cellLine, column);
        // The row lines of a cell are consecutive, so the first line without it ends the search
        // even if table lines follow.
        if (cell == nullptr) return -1;
        if (cell->ShiftedLength > 0) {
            line = next;
            return cell->TextStart;
        }
    }
    return -1;
}

int CALineCellQueries::GetNextCellInLine(int32_t cellLine, int32_t column, int32_t line, CALineCellId& next) const {
    const CALineCellList* cells = CellsOfLine(services_.LaidOutLine(line));
    if (cells == nullptr) return 0;
    const int32_t index = CellIndexIn(*cells, cellLine, column);
    // The last cell of the line has no successor; next is left untouched whenever 0 is returned.
    if (index < 0 || index + 1 >= static_cast<int32_t>(cells->Cells.size())) return 0;
    const CALineCell& cell = *cells->Cells[index + 1];
    next = CALineCellId{cell.RowLine, cell.Column};
    return 1;
}

int32_t CALineCellQueries::GetCellMarkerAt(int32_t line, int32_t position) const {
    const CALineCellList* cells = CellsOfLine(services_.LaidOutLine(line));
    if (cells == nullptr) return -1;
    for (const auto& cell : cells->Cells) {
        // Both ends count as inside. Where one cell's TextEnd equals the following cell's
        // TextStart, the earlier cell in the list answers.
        if (cell->TextStart <= position && position <= cell->TextEnd) return MarkerStartOf(*cell);
    }
    return -1;
}

int32_t CALineCellQueries::GetCellTextStartAt(int32_t line, int32_t index) const {
    const CALineCell* cell = CellAt(line, index);
    return cell != nullptr ? cell->TextStart : -1;
}

// Gives the stored TextEnd, padding included, whereas GetCellTextEnd stops at the end of the shown
// text.
int32_t CALineCellQueries::GetCellTextEndAt(int32_t line, int32_t index) const {
    const CALineCell* cell = CellAt(line, index);
    return cell != nullptr ? cell->TextEnd : -1;
}

int32_t CALineCellQueries::GetCellLengthAt(int32_t line, int32_t index) const {
    const CALineCell* cell = CellAt(line, index);
    if (cell == nullptr) return -1;
    // Matches ShownTextEnd less TextStart, so the two must treat the break flag alike.
    return cell->ShiftedLength - ((cell->CellFlags & kEndsWithBreak) != 0 ? 1 : 0);
}

int CALineCellQueries::GetCellColumns(int32_t line, int32_t index, int32_t& left, int32_t& right) const {
    const CALineCell* cell = CellAt(line, index);
    if (cell == nullptr) return 0;
    left = cell->LeftColumn;
    right = cell->RightColumn;
    return 1;
}

int CALineCellQueries::IsLastRowLineOfCell(int32_t line, int32_t index) const {
    const CALineCell* cell = CellAt(line, index);
    if (cell == nullptr) return 0;
    // The next line is searched by identity and not by index, because the same cell can stand at a
    // different index there.
    return FindCell(line + 1, cell->RowLine, cell->Column) == nullptr ? 1 : 0;
}

int CALineCellQueries::IsInCellPadding(int32_t line, int32_t position) const {
    const CALineCellList* cells = CellsOfLine(services_.LaidOutLine(line));
    if (cells == nullptr) return 0;
    for (const auto& cell : cells->Cells) {
        // A break still belongs to the shown text here, unlike in ShownTextEnd. With TextStart 10,
        // ShiftedLength 4 and TextEnd 20, positions 14 to 19 are padding and 20 is not.
        if (position >= int64_t{cell->TextStart} + cell->ShiftedLength && position < cell->TextEnd) return 1;
    }
    return 0;
}

int32_t CALineCellQueries::FindLastClosedRowLine(int32_t cellLine, int32_t column, int32_t line) const {
    for (int32_t i = line; i >= cellLine && i >= 0; --i) {
        const CALineCell* cell = FindCell(i, cellLine, column);
        if (cell == nullptr) return -1;
        if ((cell->CellFlags & kOpen) == 0) return i;
    }
    return -1;
}

int32_t CALineCellQueries::GetCellMarkerPos(int32_t line, int32_t index) const {
    const CALineCell* cell = CellAt(line, index);
    return cell != nullptr ? MarkerStartOf(*cell) : -1;
}

// Works in two passes: first the same cell in the next shown line, then a search by column through
// the lines below. Both line and cell keep their values when 0 is returned.
int CALineCellQueries::FindCellBelow(int32_t& line, CALineCellId& cell, int32_t x) const {
    const CALineCell* given = FindCell(line, cell.RowLine, cell.Column);
    if (given == nullptr) return 0;
    const int32_t endMark = services_.EndMarkIndex();
    int32_t next = line + 1;
    while (next < endMark && services_.IsDraftHiddenLine(next) != 0) ++next;
    // If only hidden lines were left, next equals the end mark and FindCell answers null, so
    // control falls through to the column search.
    if (FindCell(next, cell.RowLine, cell.Column) != nullptr) {
        line = next;
        return 1;
    }
    int32_t column = given->LeftColumn;
    if (x != -1) {
        const double halves = services_.OffsetToHalfPitch(line, x);
        // The value is clamped while still a double, since converting one outside the integer's
        // range is undefined. A result of 7.8 half steps becomes column 7.
        column = static_cast<int32_t>(std::clamp(std::trunc(halves), -32768.0, 32767.0));
    }
    // Starts again directly below the given line, because the line just tried may hold a different
    // cell under the column.
    for (int32_t i = line + 1; i < endMark; ++i) {
        if (services_.IsDraftHiddenLine(i) != 0) continue;
        const CALineCellList* cells = CellsOfLine(services_.LaidOutLine(i));
        // A line without cells ends the table, so cells of a later table are not reached.
        if (cells == nullptr) break;
        for (const auto& candidate : cells->Cells) {
            if (candidate->RightColumn <= candidate->LeftColumn) continue;  // no width
            // Relies on the cells being ordered by left column: once one starts past the column,
            // the rest of this line is skipped and the next line is tried.
            if (candidate->LeftColumn > column) break;
            // The right edge counts as inside, so with cells spanning 0 to 10 and 10 to 20, column
            // 10 selects the first.
            if (column <= candidate->RightColumn) {
                line = i;
                cell = CALineCellId{candidate->RowLine, candidate->Column};
                return 1;
            }
        }
    }
    return 0;
}

CALineCellId CALineCellQueries::GetCellOfItem(CALineItemArray& items, int32_t itemIndex) const {
    const CALineItem* item = items.GetItem(itemIndex);
    const CALayoutLine* line = services_.LaidOutLine(items.LoadedLine);
    if (item == nullptr || line == nullptr) return CALineCellId{};
    const CALineSegment* segment = line->GetSegment(item->Segment);
    // The segment's Cell is an index into the line's cell list, with kNone16 marking a segment
    // that belongs to no cell. CellAt then checks the index against the list.
    if (segment == nullptr || segment->Cell == kNone16) return CALineCellId{};
    const CALineCell* cell = CellAt(items.LoadedLine, segment->Cell);
    return cell != nullptr ? CALineCellId{cell->RowLine, cell->Column} : CALineCellId{};
}

}  // namespace vlk
