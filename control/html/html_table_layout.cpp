// The layout of a converted table's grid: its cells spread over sub-tables that stand side by
// side (a cell running through the whole table with open borders stands alone), then each
// sub-table's border, colours and width and each cell's width, spans, background and alignment.

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "control/html/html_table_converter.h"
#include "control/rtf/conv_attr_resolver.h"
#include "platform/gfx/colour.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using Cell = CHtmlTableCell;

// BORDER by the chosen line style (modulo 16).
constexpr std::array<int16_t, 16> kTableBorderOfStyle{1, 1, 2, 3, 1, 2, 3, 3, 1, 2, 1, 2, 1, 2, 3, 3};
// The percentages of the shading patterns.
constexpr std::array<int32_t, 8> kTablePatternPercent{100, 10, 20, 30, 20, 20, 10, 20};

// Clamps where a plain conversion would wrap: 40000 becomes 32767, so a very wide cell keeps a
// positive width.
int16_t TableInt16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// The colour of a set line; an unset one is black.
uint32_t TableLineColour(uint32_t colour) { return colour == Cell::kNoColor ? 0 : colour & 0xFFFFFF; }

// The first cell of a table: its first row's first cell.
const Cell* TableFirstCell(const CHtmlTable& table) {
    // Null for a table without a row or a row without a cell; callers have to test for it.
    const CHtmlTableRow* row = table.Rows.At(0);
    return row != nullptr ? row->Cells.At(0) : nullptr;
}

}  // namespace

// A cell with fewer ranges than the table has rows does not run through the whole table and is
// refused first. Five values of Borders then settle the answer alone; for the others the line
// styles decide: no top line, no bottom line and a line on at least one side.
bool CHtmlTableConverter::IsOpenBordered(const Cell& cell) const {
    if (cell.Ranges.Count() < rowCount_) return false;
    switch (cell.Borders) {
        case 0:
        case 3:
        case 4:
        case 8:
        case 12:
            return true;
        default:
            break;
    }
    const auto unset = [&cell](Cell::Line line) { return cell.Styles[line] == Cell::kNoStyle; };
    return unset(Cell::kLineTop) && unset(Cell::kLineBottom) && (!unset(Cell::kLineLeft) || !unset(Cell::kLineRight));
}

// Deals the cells of the list's last table out to sub-tables that are inserted in front of it, so
// the table being emptied stays last until it is removed. Its pointer is kept across those
// insertions, so the list must not move its elements. A cell that finds no place ends the split
// with 0 and leaves the work half done.
int32_t CHtmlTableConverter::SplitTables() {
    CHtmlTable* emptied = tables_.At(tables_.Count() - 1);
    if (emptied == nullptr) return 0;
    while (CHtmlTableRow* row = emptied->Rows.At(0)) {
        while (row->Cells.Count() > 0) {
            std::unique_ptr<Cell> cell = row->Cells.Remove(0);
            const bool placed = IsOpenBordered(*cell) ? NewSubTable(std::move(cell), true) : PlaceCell(std::move(cell));
            if (!placed) return 0;
        }
        static_cast<void>(emptied->Rows.Remove(0));
    }
    static_cast<void>(tables_.Remove(tables_.Count() - 1));
    table_ = tables_.At(0);
    return 1;
}

// Walks backwards through the cells already placed and lets the first match decide. A cell of the
// same source row takes the new one into its row; a cell of an earlier source row takes it into a
// new row below when the columns meet. Cells from later source rows are passed over, and without a
// match the cell opens a sub-table.
bool CHtmlTableConverter::PlaceCell(std::unique_ptr<Cell> cell) {
    // The sub-tables made so far, the last first; the table being emptied is the list's last.
    for (int32_t t = tables_.Count() - 2; t >= 0; --t) {
        CHtmlTable& table = *tables_.At(t);
        for (int32_t r = table.Rows.Count() - 1; r >= 0; --r) {
            CHtmlTableRow& row = *table.Rows.At(r);
            for (int32_t c = row.Cells.Count() - 1; c >= 0; --c) {
                const Cell& other = *row.Cells.At(c);
                if (other.SourceRow > cell->SourceRow) continue;
                if (other.SourceRow == cell->SourceRow) {
                    // A stand-alone table accepts no neighbour in its row.
                    if (table.StandAlone) return NewSubTable(std::move(cell), false);
                    Cell* slot = row.Cells.Add();
                    if (slot == nullptr) return false;
                    *slot = std::move(*cell);
                    return true;
                }
                // Only the new cell's two ends are tested: against a cell at 1 to 5, a cell at 3
                // to 7 matches by its first position, while one at 0 to 9 has both ends outside
                // and does not match.
                const auto encloses = [&other](int32_t pos) { return other.First <= pos && pos <= other.Last; };
                if (encloses(cell->First) || encloses(cell->Last)) {
                    CHtmlTableRow* added = table.Rows.Add();
                    Cell* slot = added != nullptr ? added->Cells.Add() : nullptr;
                    if (slot == nullptr) {
                        // Takes the added row out again, so that no row without a cell stays
                        // behind.
                        if (added != nullptr) static_cast<void>(table.Rows.Remove(table.Rows.Count() - 1));
                        return false;
                    }
                    added->SourceRow = cell->SourceRow;
                    *slot = std::move(*cell);
                    return true;
                }
            }
        }
    }
    return NewSubTable(std::move(cell), false);
}

// The count leaves out the table being emptied, so the new sub-table lands in front of it at the
// latest. If the row or the cell cannot be added, the inserted table is removed and the list is as
// before.
bool CHtmlTableConverter::NewSubTable(std::unique_ptr<Cell> cell, bool standAlone) {
    // Left to right: before the first sub-table whose first cell ends after this cell.
    const int32_t made = tables_.Count() - 1;
    int32_t at = made;
    for (int32_t t = 0; t < made; ++t) {
        const Cell* first = TableFirstCell(*tables_.At(t));
        // With first cells ending at 3 and 9, a cell ending at 6 goes between them; at equal ends
        // the new sub-table goes behind.
        if (first != nullptr && first->Last > cell->Last) {
            at = t;
            break;
        }
    }
    CHtmlTable* table = tables_.Insert(at);
    if (table == nullptr) return false;
    CHtmlTableRow* row = table->Rows.Add();
    Cell* slot = row != nullptr ? row->Cells.Add() : nullptr;
    if (slot == nullptr) {
        static_cast<void>(tables_.Remove(at));
        return false;
    }
    table->StandAlone = standAlone;
    // Provisional, since FormatTables sets Border again from the line style.
    table->Border = standAlone ? -1 : 1;
    row->SourceRow = cell->SourceRow;
    *slot = std::move(*cell);
    return true;
}

// The first cell's chosen line gives a sub-table its border and colours, and the widest row gives
// its width. A sub-table without a first cell stops the pass with 0, the ones before it being
// formatted already.
int32_t CHtmlTableConverter::FormatTables() {
    for (int32_t t = 0; t < tables_.Count(); ++t) {
        CHtmlTable& table = *tables_.At(t);
        const Cell* first = TableFirstCell(table);
        if (first == nullptr) return 0;
        const uint32_t colour = TableLineColour(first->Colors[Cell::kLineChosen]);
        const uint16_t style = first->Styles[Cell::kLineChosen];
        table.BorderColor = table.BorderColorDark = colour;
        table.BorderColorLight = plat::gfx::MixColours(colour, plat::gfx::kWhite, 50);
        // Style 18 gives 18 % 16 = 2 and with it a border of 2.
        table.Border = table.StandAlone || style == Cell::kNoStyle ? 0 : kTableBorderOfStyle[style % 16];
        table.CellSpacing = 0;
        int16_t widest = 0;
        for (int32_t r = 0; r < table.Rows.Count(); ++r) {
            CHtmlTableRow& row = *table.Rows.At(r);
            // Has to run before WidthSum is read, because it computes that sum.
            FormatCells(row, table);
            widest = std::max(widest, row.WidthSum);
        }
        if (widest != 0) table.Width = widest;
    }
    return 1;
}

// Needs the complete sub-table, not just the row, because both spans are counted over all its
// rows. Those counts use only positions and ranges, which formatting leaves alone, so the order of
// rows does not matter.
void CHtmlTableConverter::FormatCells(CHtmlTableRow& row, const CHtmlTable& table) {
    const int32_t n = n_;
    int64_t sum = 0;
    for (int32_t c = 0; c < row.Cells.Count(); ++c) {
        Cell& cell = *row.Cells.At(c);
        // The cell's extent out to the vertical lines on both sides of it.
        int32_t first = cell.First;
        if (first % 2 == 0) first = std::max(first - 1, 1);
        int32_t last = cell.Last;
        if (last % 2 != 0) last = std::min(last + 1, n - 2);
        // Two grid positions make one character; n below 2 would make the divisor zero.
        const int64_t perCharacter = plat::DivideOrZero(int64_t{width10_}, int64_t{n / 2});
        // With width10_ 6000 and n 20 a character takes 600; a cell at 4 to 7 widens to 3 to 8,
        // which is 3 characters, and gets 600 * 3 / 10 = 180.
        cell.Width = TableInt16(perCharacter * ((int64_t{last} - first + 1) / 2) / 10);
        cell.RowSpan = RowSpan(table, cell);
        cell.ColSpan = ColumnSpan(table, cell);

        // These values stand when the ranges set nothing; a percent of 255 passes both tests
        // below, so the cell gets no background.
        int32_t alignment = 10;
        uint32_t shading = Cell::kNoColor;
        int32_t percent = 255;
        std::vector<CConvCellRange> ranges;
        for (int32_t i = 0; i < cell.Ranges.Count(); ++i) ranges.push_back(*cell.Ranges.At(i));
        resolver_->FormatOfRanges(ranges, alignment, shading, percent);
        // Values above 100 select a pattern: 101 gives index 97 % 8 = 1, which is 10 percent.
        if (percent > 100 && percent != 255) percent = kTablePatternPercent[static_cast<size_t>((percent - 4) % 8)];
        if (percent > 0 && percent <= 100) {
            // Full shading is the colour itself; less of it lets white through.
            cell.BackColor = plat::gfx::MixColours(TableLineColour(shading), plat::gfx::kWhite, 100 - percent);
            cell.HasBackColor = true;
        }
        // Align is the one-based index into the names that the cell's WriteStart writes: 1 LEFT, 2
        // CENTER, 3 RIGHT.
        switch (CConvAttrResolver::AlignmentOfCode(alignment)) {
            case 5: cell.Align = 2; break;
            case 11: cell.Align = 3; break;
            default: cell.Align = 1; break;
        }
        sum += std::max<int16_t>(cell.Width, 0);
    }
    row.WidthSum = TableInt16(sum);
}

// Lets one other cell speak for each row and counts the row when that cell starts within this
// cell's source rows, or starts above them and reaches down to the first. A cell with height 3
// beside cells starting in each of its three source rows gets 3.
int16_t CHtmlTableConverter::RowSpan(const CHtmlTable& table, const Cell& cell) {
    const int64_t top = cell.SourceRow;
    const int64_t height = cell.Ranges.Count();
    int64_t bound = 0;
    int32_t count = 0;
    for (int32_t r = 0; r < table.Rows.Count(); ++r) {
        const CHtmlTableRow& row = *table.Rows.At(r);
        const Cell* other = nullptr;
        for (int32_t c = 0; c < row.Cells.Count() && other == nullptr; ++c) {
            const Cell* candidate = row.Cells.At(c);
            if (candidate != &cell && candidate->SourceRow >= bound) other = candidate;
        }
        if (other == nullptr) continue;
        bound = 0;
        const int64_t otherTop = other->SourceRow;
        const int64_t otherHeight = other->Ranges.Count();
        if (top <= otherTop && otherTop <= top + height - 1) {
            ++count;
        } else if (otherTop < top && otherTop + otherHeight - 1 >= top) {
            ++count;
            // The tall cell from above has been counted for this row, so the next row must offer a
            // cell that starts below top; bound lasts until a row does.
            if (otherHeight > 1) bound = top + 1;
        }
    }
    return TableInt16(std::max(count, 1));
}

// Counts the different start positions of other cells within this cell's extent. For a cell at 1
// to 9, a row with cells at 1, 4 and 7 gives 3, and a further row with cells at 1 and 5 adds one
// more for the 5.
int16_t CHtmlTableConverter::ColumnSpan(const CHtmlTable& table, const Cell& cell) {
    int32_t count = 0;
    std::vector<int32_t> starts;
    int32_t smallest = std::numeric_limits<int32_t>::max();
    int32_t largest = std::numeric_limits<int32_t>::min();
    const auto widen = [&](const Cell& other) {
        smallest = std::min(smallest, other.First);
        largest = std::max(largest, other.Last);
    };
    for (int32_t r = 0; r < table.Rows.Count(); ++r) {
        const CHtmlTableRow& row = *table.Rows.At(r);
        for (int32_t c = 0; c < row.Cells.Count(); ++c) {
            const Cell& other = *row.Cells.At(c);
            // Leaving the row here relies on its cells standing from left to right.
            if (&other == &cell || other.First >= cell.Last) break;
            if (other.Last <= cell.First) continue;
            if (other.First < cell.First) {
                // A cell that starts further left counts only if it ends inside this one and
                // before everything counted so far.
                if (other.Last <= cell.Last && other.Last < smallest) {
                    ++count;
                    smallest = other.First;
                    largest = std::max(largest, other.Last);
                }
                continue;
            }
            if (other.First == cell.First && smallest <= other.First && other.First <= largest) continue;
            if (std::find(starts.begin(), starts.end(), other.First) != starts.end()) continue;
            ++count;
            starts.push_back(other.First);
            widen(other);
        }
    }
    return TableInt16(std::max(count, 1));
}

}  // namespace vlk
