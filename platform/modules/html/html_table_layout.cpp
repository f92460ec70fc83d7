/*
 * Lays a table's cells out on a grid of rows and columns and gives each position its text range,
 * colours, borders and width in characters. Placement does the first half in its constructor: it
 * sizes the grid, then claims positions cell by cell in the order given, so an earlier cell keeps
 * what a later one also wants. ColumnWidths then derives widths from the placed cells, and Grid
 * writes the result. PlaceHtmlTable leaves out the width step. Placement refers to the caller's
 * table and cells, which must stay unchanged while it is in use.
 */
#include "platform/modules/html/html_table_layout.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace plat::html {

namespace {

constexpr int32_t kUnitPixels = 1;
constexpr int32_t kUnitPercent = 2;
constexpr int32_t kMaxBorderKind = 255;

// A cell as placed: its first position and the positions it spans.
struct PlacedCell {
    // Points into the caller's cell array.
    const HtmlTableCellModel* model = nullptr;
    int32_t row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    int32_t textStart = 0, textEnd = 0;
};

std::span<const HtmlTableCellModel> CellsOf(const HtmlTableModel& table) {
    if (table.cells == nullptr || table.cellCount <= 0) return {};
    return {table.cells, static_cast<size_t>(table.cellCount)};
}

int32_t ValidAlignment(int32_t alignment) {
    return alignment == kAlignCentre || alignment == kAlignRight ? alignment : kAlignLeft;
}

// Rounded a × b ÷ d for non-negative a, b and a positive d, in 64 bits, at most limit.
int32_t Scaled(int64_t a, int64_t b, int64_t d, int32_t limit) {
    // Adding d / 2 rounds to nearest: 100 pixels at a charWidth10 of 75 give (1000 + 37) / 75 = 13
    // characters.
    const int64_t value = (a * b + d / 2) / d;
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, limit));
}

class Placement {
public:
    Placement(const HtmlTableModel& table, int32_t columnLimit) : table_(table) {
        const std::span<const HtmlTableCellModel> cells = CellsOf(table);
        int32_t columns = 0;
        for (const HtmlTableCellModel& cell : cells) {
            if (cell.row < 0 || cell.column < 0 || cell.column >= columnLimit) continue;
            // In 64 bits, since column plus a huge span would overflow 32; a span below 1 counts
            // as 1.
            const int64_t end = int64_t{cell.column} + std::max(cell.columnSpan, 1);
            columns = static_cast<int32_t>(std::max<int64_t>(columns, std::min<int64_t>(end, columnLimit)));
        }
        // Fewer columns leave room for more rows.
        const int32_t rowLimit = std::min(kMaxLaidOutPositions / std::max(columns, 1), kMaxLaidOutRows);
        int32_t rows = 0;
        for (const HtmlTableCellModel& cell : cells) {
            if (cell.row < 0 || cell.column < 0 || cell.row >= rowLimit || cell.column >= columnLimit) continue;
            // Rows come from where cells start, not from their row spans, so a span cannot add
            // rows at the bottom.
            rows = std::max(rows, cell.row + 1);
        }
        rows_ = rows;
        columns_ = columns;
        // rowLimit keeps rows × columns within kMaxLaidOutPositions, which bounds this allocation.
        owner_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), -1);
        placed_.reserve(cells.size());
        for (const HtmlTableCellModel& cell : cells) Place(cell);
    }

    // Takes no widths, which sets them to 0, or one width per column.
    HtmlTableGrid Grid(std::span<const int32_t> widths) const {
        HtmlTableGrid grid;
        grid.rows = rows_;
        grid.columns = columns_;
        grid.cells.resize(owner_.size());
        const int32_t kind = TableBorderKind(table_.border);
        for (int32_t r = 0; r < rows_; ++r) {
            for (int32_t c = 0; c < columns_; ++c) {
                HtmlTableCellData& data = grid.cells[Index(r, c)];
                data.columns = widths.empty() ? 0 : widths[static_cast<size_t>(c)];
                const int32_t owner = owner_[Index(r, c)];
                if (owner < 0) {
                    data.textStart = data.textEnd = 0;
                    continue;
                }
                const PlacedCell& cell = placed_[static_cast<size_t>(owner)];
                const bool first = r == cell.row && c == cell.column;
                data.header = cell.model->header != 0 ? 1 : 0;
                // The first position of a cell carries its text; the others it spans get an empty
                // range, so the text does not appear twice.
                data.textStart = first ? cell.textStart : 0;
                data.textEnd = first ? cell.textEnd : 0;
                data.backColour = cell.model->backColour != -1 ? cell.model->backColour : table_.backColour;
                data.alignment = ValidAlignment(cell.model->alignment);
                // In the order top, bottom, left, right. A cell spanning two columns has its left
                // edge at the first position and its right edge at the second; the side between
                // them gets kind -1.
                const bool edges[4] = {r == cell.row, r == cell.row + cell.rowSpan - 1, c == cell.column,
                                       c == cell.column + cell.columnSpan - 1};
                for (size_t side = 0; side < 4; ++side) {
                    data.borderKind[side] = edges[side] ? kind : -1;
                    data.borderColour[side] = edges[side] && kind != -1 ? table_.borderColour : 0;
                }
            }
        }
        return grid;
    }

    int32_t Columns() const { return columns_; }
    const std::vector<PlacedCell>& Placed() const { return placed_; }

private:
    size_t Index(int32_t row, int32_t column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    }
    bool Free(int32_t row, int32_t column) const { return owner_[Index(row, column)] < 0; }

    // Claims a free rectangle for the cell, or passes its text to JoinLast when its first position
    // is taken or outside the grid. Its text range is first made non-negative and ordered.
    void Place(const HtmlTableCellModel& cell) {
        const int32_t start = std::max(cell.textStart, 0);
        const int32_t end = std::max(cell.textEnd, start);
        if (cell.row < 0 || cell.column < 0 || cell.row >= rows_ || cell.column >= columns_ ||
            !Free(cell.row, cell.column)) {
            JoinLast(start, end);
            return;
        }
        const int32_t maxColumns = static_cast<int32_t>(std::min<int64_t>(std::max(cell.columnSpan, 1), columns_ - cell.column));
        // The width is settled in the cell's own row first; rows are then added while that whole
        // width is free, so the cell stays a rectangle that overlaps no other.
        int32_t columnSpan = 1;
        while (columnSpan < maxColumns && Free(cell.row, cell.column + columnSpan)) ++columnSpan;
        const int32_t maxRows = static_cast<int32_t>(std::min<int64_t>(std::max(cell.rowSpan, 1), rows_ - cell.row));
        int32_t rowSpan = 1;
        while (rowSpan < maxRows && RowFree(cell.row + rowSpan, cell.column, columnSpan)) ++rowSpan;
        const auto index = static_cast<int32_t>(placed_.size());
        placed_.push_back({&cell, cell.row, cell.column, rowSpan, columnSpan, start, end});
        for (int32_t r = cell.row; r < cell.row + rowSpan; ++r) {
            for (int32_t c = cell.column; c < cell.column + columnSpan; ++c) owner_[Index(r, c)] = index;
        }
    }

    // Whether the positions [column, column + span) of the row are free; stops at the first
    // taken one, so that every look either claims a position later or ends the span.
    bool RowFree(int32_t row, int32_t column, int32_t span) const {
        for (int32_t c = column; c < column + span; ++c) {
            if (!Free(row, c)) return false;
        }
        return true;
    }

    // Keeps the text of a cell without a place by stretching the cell placed last: 10 to 20 joined
    // by 25 to 30 becomes 10 to 30. An empty range, one that starts before the last cell's end, or
    // one that comes before any cell is placed changes nothing.
    void JoinLast(int32_t start, int32_t end) {
        if (placed_.empty() || end <= start) return;
        PlacedCell& last = placed_.back();
        if (start >= last.textEnd) last.textEnd = end;
    }

    const HtmlTableModel& table_;
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    std::vector<int32_t> owner_;  // per position the index of its cell in placed_, -1 none
    std::vector<PlacedCell> placed_;
};

// A length in characters: pixels through the character's width, percent of whole.
int32_t CharsOf(int32_t value, int32_t unit, int32_t whole, int32_t charWidth10, int32_t limit) {
    // 0 stands for "no width given", also for an unknown unit or for a pixel width that rounds
    // down to nothing.
    if (value <= 0) return 0;
    if (unit == kUnitPixels) return Scaled(value, 10, charWidth10, limit);
    if (unit == kUnitPercent) return Scaled(std::min(value, 100), whole, 100, limit);
    return 0;
}

// Widths scaled to add up to target (at least one each, target at least their count).
void ScaleTo(std::vector<int32_t>& widths, int32_t target) {
    const auto count = static_cast<int32_t>(widths.size());
    int64_t sum = 0;
    for (int32_t& width : widths) {
        // A column without a width becomes 1 here, before the sum is compared with target.
        width = std::max(width, 1);
        sum += width;
    }
    if (sum == target || count == 0) return;
    // One character each first, the rest in proportion to what each asked beyond it.
    const int64_t spare = target - count;
    const int64_t asked = sum - count;
    int64_t given = 0;
    for (int32_t& width : widths) {
        // Widths 10 and 30 for a target of 20: spare is 18 and asked 38, so the extras are 9 × 18
        // / 38 = 4 and 29 × 18 / 38 = 13, giving 5 and 14.
        const int64_t extra = asked > 0 ? (int64_t{width} - 1) * spare / asked : 0;
        width = static_cast<int32_t>(1 + extra);
        given += width;
    }
    // Hands out what the divisions dropped, one character at a time from the left: 5 and 14 become
    // 6 and 14. When no column asked for more than one, the whole spare is dealt out here in turn.
    for (size_t i = 0; given < target; i = (i + 1) % widths.size(), ++given) ++widths[i];
}

std::vector<int32_t> ColumnWidths(const HtmlTableModel& table, const Placement& placement,
                                  const HtmlTableMetrics& metrics) {
    const int32_t columns = placement.Columns();
    const int32_t line = metrics.charsPerLine;
    std::vector<int32_t> widths(static_cast<size_t>(columns), 0);
    if (columns == 0) return widths;
    const int32_t given = CharsOf(table.width, table.widthUnit, line, metrics.charWidth10, line);
    // Fixed columns against the table's own width when it has one, else against the line.
    const int32_t whole = given > 0 ? given : line;
    for (const PlacedCell& cell : placement.Placed()) {
        // A spanning cell's width cannot be assigned to one column, so it has no say; among the
        // others the widest wins.
        if (cell.columnSpan != 1) continue;
        const int32_t width = CharsOf(cell.model->width, cell.model->widthUnit, whole, metrics.charWidth10, line);
        int32_t& column = widths[static_cast<size_t>(cell.column)];
        column = std::max(column, width);
    }
    int64_t fixed = 0;
    int32_t open = 0;
    for (const int32_t width : widths) {
        fixed += width;
        if (width == 0) ++open;
    }
    const int64_t natural = fixed + int64_t{open} * std::max(metrics.minColumnWidth, 1);
    // columns is at most line because LayOutHtmlTable limits the placement to charsPerLine;
    // std::clamp needs that order, and ScaleTo needs a target of at least one character per
    // column.
    const auto target = static_cast<int32_t>(std::clamp<int64_t>(given > 0 ? given : natural, columns, line));
    // Holds when every open column can get at least one character; otherwise all columns are
    // scaled together.
    if (open > 0 && fixed + open <= target) {
        // Columns without a width share what the fixed ones leave.
        const int64_t rest = target - fixed;
        // With target 40, fixed 10 and four open columns, rest is 30: each gets 7 and the first
        // two one more, 8 + 8 + 7 + 7.
        int64_t left = rest % open;
        for (int32_t& width : widths) {
            if (width != 0) continue;
            width = static_cast<int32_t>(rest / open + (left > 0 ? 1 : 0));
            if (left > 0) --left;
        }
        return widths;
    }
    ScaleTo(widths, target);
    return widths;
}

}  // namespace

// -1 means no border; Grid uses the same value for sides inside a cell.
int32_t TableBorderKind(int32_t borderPixels) {
    return borderPixels <= 0 ? -1 : std::min(borderPixels, kMaxBorderKind);
}

HtmlTableGrid PlaceHtmlTable(const HtmlTableModel& table, int32_t columnLimit) {
    const Placement placement(table, std::clamp(columnLimit, 1, kMaxLaidOutColumns));
    return placement.Grid({});
}

HtmlTableGrid LayOutHtmlTable(const HtmlTableModel& table, const HtmlTableMetrics& metrics) {
    // Works on a copy with both values raised to at least 1: charWidth10 is a divisor, and
    // charsPerLine is the upper bound for columns and widths.
    HtmlTableMetrics line = metrics;
    line.charsPerLine = std::max(metrics.charsPerLine, 1);
    line.charWidth10 = std::max(metrics.charWidth10, 1);
    const Placement placement(table, std::min(line.charsPerLine, kMaxLaidOutColumns));
    const std::vector<int32_t> widths = ColumnWidths(table, placement, line);
    return placement.Grid(widths);
}

}  // namespace plat::html
