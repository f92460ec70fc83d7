#pragma once
// Queries of the ruled-table cells that the lines of a table hold. A cell is identified across
// its row lines by {RowLine, Column}; each line that crosses it holds a CALineCell for its part.
// Missing lines, cells and indexes answer -1 or 0 and nothing outside the table is read.

#include <cstdint>

namespace vlk {

class CALineItemArray;
class CALineServices;
struct CALineCell;

// A cell's identity across its row lines.
struct CALineCellId {
    int32_t RowLine = -1;
    int32_t Column = -1;
};

class CALineCellQueries {
public:
    // Cell flags read here.
    static constexpr uint16_t kEndsWithBreak = 0x1000;  // the part's text ends with a break
    static constexpr uint16_t kOpen = 0x8000;           // the cell goes on in later row lines

    // The lines come from the table's services, which also convert offsets into columns for
    // FindCellBelow; borrowed.
    explicit CALineCellQueries(CALineServices& services) : services_(services) {}

    // The part of cell {cellLine, column} in a laid-out line; null when the line does not hold it.
    const CALineCell* FindCell(int32_t line, int32_t cellLine, int32_t column) const;
    // The index-th cell of a laid-out line; null for a bad index.
    const CALineCell* CellAt(int32_t line, int32_t index) const;

    // The cell's TextStart - MarkerLength; -1 when the line does not hold it.
    int32_t GetCellMarkerStart(int32_t cellLine, int32_t column, int32_t line) const;
    // TextStart + ShiftedLength, less 1 when the part ends with a break; -1.
    int32_t GetCellTextEnd(int32_t cellLine, int32_t column, int32_t line) const;
    // Consecutive lines from the cell line that hold the cell; onlyClosed: up to an open part.
    int32_t CountRowLines(int32_t cellLine, int32_t column, bool onlyClosed) const;
    // The next row line whose part of the cell has text: its TextStart, the line updated; -1
    // none; 0 when the line does not hold the cell.
    int32_t FindNextFilledRowLine(int32_t& line, int32_t cellLine, int32_t column) const;
    // The cell after the given one in the line: 1 with its identity, else 0.
    int GetNextCellInLine(int32_t cellLine, int32_t column, int32_t line, CALineCellId& next) const;
    // The marker start of the cell whose text range (both ends) holds the position; -1.
    int32_t GetCellMarkerAt(int32_t line, int32_t position) const;
    int32_t GetCellTextStartAt(int32_t line, int32_t index) const;
    int32_t GetCellTextEndAt(int32_t line, int32_t index) const;
    // ShiftedLength, less 1 when the part ends with a break; -1.
    int32_t GetCellLengthAt(int32_t line, int32_t index) const;
    // 1 with the columns; 0 for a bad index.
    int GetCellColumns(int32_t line, int32_t index, int32_t& left, int32_t& right) const;
    // 1 when the next line holds no cells or not this one.
    int IsLastRowLineOfCell(int32_t line, int32_t index) const;
    // 1 when the position lies in a cell's padding: at or after its shown text, before TextEnd.
    int IsInCellPadding(int32_t line, int32_t position) const;
    // Walking up from the line to the cell line, the first row line whose part is not open; -1.
    int32_t FindLastClosedRowLine(int32_t cellLine, int32_t column, int32_t line) const;
    // The marker start of the index-th cell of the line; -1.
    int32_t GetCellMarkerPos(int32_t line, int32_t index) const;
    // The cell under the given one: in the next table line that the draft view shows when it
    // holds the same cell, else the first cell of the following table lines whose columns hold
    // the column (the cell's left column for x -1, else x in half characters). 1 with line and
    // cell updated, else 0.
    int FindCellBelow(int32_t& line, CALineCellId& cell, int32_t x) const;

    // The cell of the segment that holds a loaded item of the loaded line; {-1, -1} when there is
    // no such item or cell.
    CALineCellId GetCellOfItem(CALineItemArray& items, int32_t itemIndex) const;

private:
    CALineServices& services_;
};

}  // namespace vlk
