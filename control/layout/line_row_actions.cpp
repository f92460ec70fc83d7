// Row actions of a table line: a row of empty cells, continued by the line's row, is put in
// front of a line whose cell overflowed, so that the cell gets one more row line and the next
// build of the line moves its text up into it. Every insertion is taken back when a later one
// fails, so a failed action leaves the text as it was.

#include <algorithm>
#include <utility>
#include <vector>

#include "control/layout/line_row_rules.h"
#include "control/layout/line_table.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kUnsetAlign = 255;

bool IsRuled(uint16_t w) { return (w & (column_flag::kRuled | column_flag::kSecondRule | column_flag::kNoRowMerge)) != 0; }

// How many columns further the rule of a column stands.
int32_t ColumnKind(uint16_t w) { return (w & column_flag::kWide2) ? 2 : (w & column_flag::kWide1) ? 1 : 0; }

}  // namespace

int CALineTable::ColumnBoundary(int32_t column, int32_t& width) const {
    const int32_t n = static_cast<int32_t>(ColumnFlags.size());
    width = 0;
    if (column < 0 || column >= n) return 0;
    auto w = [&](int32_t i) { return ColumnFlags[static_cast<size_t>(i)]; };
    if (column + 2 < n && IsRuled(w(column + 2)) && ColumnKind(w(column + 2)) == 2) {
        width = 4;
        return 1;
    }
    if (column + 1 < n && IsRuled(w(column + 1)) && ColumnKind(w(column + 1)) > 0) {
        width = ColumnKind(w(column + 1)) + 1;
        return 1;
    }
    if (IsRuled(w(column))) {
        width = ColumnKind(w(column));
        return 1;
    }
    return 0;
}

bool CALineTable::RowMayBeMade(int32_t cell) {
    if (rowRules_ == nullptr || !rowRules_->AllowsTableEdits() || RowAction != 0) return false;
    if (RowLimitLine >= 0 && CellLine < RowLimitLine) return false;
    CALayoutLine* line = GetLine(CellLine);
    if (line == nullptr || !line->Cells || cell < 0 || cell >= static_cast<int32_t>(line->Cells->Cells.size()))
        return false;
    const int32_t n = ReadColumnFlags(CellLine);
    const CALineCell& c = *line->Cells->Cells[static_cast<size_t>(cell)];
    const int32_t left = c.LeftColumn;
    const int32_t right = c.RightColumn;
    auto has = [&](int32_t i, uint16_t bits) {
        return i >= 0 && i < n && (ColumnFlags[static_cast<size_t>(i)] & bits) == bits;
    };
    const bool leftRuled = left == 0 || has(left, column_flag::kRuled) ||
                           has(left - 1, column_flag::kRuled | column_flag::kWide1) ||
                           has(left - 2, column_flag::kRuled | column_flag::kWide2);
    const bool rightRuled = right == n || has(right, column_flag::kRuled) ||
                            has(right + 1, column_flag::kRuled | column_flag::kWide1) ||
                            has(right + 2, column_flag::kRuled | column_flag::kWide2);
    FreeColumnFlags();
    return n > 0 && leftRuled && rightRuled && !(left == 0 && right == n);
}

std::vector<std::pair<int32_t, int32_t>> CALineTable::NewRowCells() const {
    const int32_t n = static_cast<int32_t>(ColumnFlags.size());
    std::vector<std::pair<int32_t, int32_t>> cells;
    int32_t open = -1;
    for (int32_t i = 0; i < n;) {
        int32_t width = 0;
        if (ColumnBoundary(i, width)) {
            if (open >= 0) cells.emplace_back(open, i);
            open = -1;
            if (width > 0) {
                i += width;
                continue;
            }
            open = i;
        } else if (open < 0) {
            open = i;
        }
        ++i;
    }
    if (open >= 0) cells.emplace_back(open, n);
    else if (cells.empty()) cells.emplace_back(0, 0);
    return cells;
}

int CALineTable::InsertCellMarkers(int32_t lineIndex, int32_t position, int32_t& inserted) {
    inserted = 0;
    const int32_t n = ReadColumnFlags(lineIndex);
    if (n == 0 || rowRules_ == nullptr) return 0;
    for (uint16_t& w : ColumnFlags) {
        w &= static_cast<uint16_t>(~(column_flag::kNoRowMerge | column_flag::kClosedBelow));
        if (w & column_flag::kRuled) w |= column_flag::kSecondRule;
        if ((w & 0xF) == 0) w = 0;
    }
    const std::vector<std::pair<int32_t, int32_t>> cells = NewRowCells();
    // The overflowing cell must continue a cell of the new row that holds all its columns, or
    // the new row would give its text no room and rows would be made without end.
    CALayoutLine* line = GetLine(lineIndex);
    if (line != nullptr && line->Cells && RowActionCell >= 0 &&
        RowActionCell < static_cast<int32_t>(line->Cells->Cells.size())) {
        std::vector<std::pair<int32_t, int32_t>> row;
        for (const auto& cell : line->Cells->Cells) row.emplace_back(cell->LeftColumn, cell->RightColumn);
        // No column of the new row is closed below it; columns past its rule data are.
        const std::vector<int32_t> links =
            LinkColumns(cells, row, [n](int32_t first, int32_t /*end*/) { return first >= n; });
        const int32_t link = links[static_cast<size_t>(RowActionCell)];
        const auto& [left, right] = row[static_cast<size_t>(RowActionCell)];
        const bool held = link >= 0 && cells[static_cast<size_t>(link)].first <= left &&
                          right <= cells[static_cast<size_t>(link)].second;
        if (!held) {
            FreeColumnFlags();
            return 0;
        }
    }
    CCode48Item items(store_);
    int32_t at = position;
    bool failed = false;
    for (const auto& [left, right] : cells) {
        const int32_t length = items.Insert(at, static_cast<uint16_t>(left), static_cast<uint16_t>(right), kUnsetAlign, 0, 0,
                                            nullptr, nullptr);
        window_.Count = 0;
        if (length <= 0) {
            failed = true;
            break;
        }
        at += length;
    }
    const char16_t rowEnd = layout_code::kRowEnd;
    if (!failed && InsertText(at, 1, &rowEnd, nullptr) == 1) {
        ++at;
        const int32_t added = rowRules_->WriteRowColumns(*store_, position, ColumnFlags);
        window_.Count = 0;
        if (added != ILineRowRules::kWriteFailed) {
            inserted = at - position + added;
            FreeColumnFlags();
            return 1;
        }
    }
    (void)DeleteText(position, at - position);
    FreeColumnFlags();
    return 0;
}

int CALineTable::MakeRow(int32_t lineIndex) {
    CALayoutLine* line = GetLine(lineIndex);
    if (line == nullptr || store_ == nullptr || rowRules_ == nullptr) return 0;
    int32_t entered = 0;
    const int32_t m = NextVisible(line->StartPos() - 1, true, entered);
    CCode48Item items(store_);
    if (m >= TextEnd() || TableMarkerPos != m || !items.IsCode48At(m)) return 0;
    const int32_t start = line->StartPos();
    const int32_t rowEnd = line->Cells && !line->Cells->Cells.empty() ? line->Cells->Cells.back()->TextEnd + 1 : m + 1;
    // Objects anchored before the row stay in front of it.
    rowRules_->MoveObjectAnchors(*store_, start, m + 1, m, false);
    int32_t inserted = 0;
    if (!InsertCellMarkers(lineIndex, m, inserted)) return 0;
    // Objects anchored in the row stand at the top of the cells, now the new row.
    rowRules_->MoveObjectAnchors(*store_, start + inserted, rowEnd + inserted, start, true);
    ShiftFollowingLine(lineIndex, m, inserted);
    return 1;
}

int CALineTable::DoRowAction(int32_t lineIndex) {
    const uint16_t action = RowAction;
    RowAction = 0;
    if (action != 1) return 0;
    if (!MakeRow(lineIndex)) return 0;
    FixTrackedCell(lineIndex, 1);
    RowMade = 1;
    // The rows from this line on are read again before it is built again.
    RowsCheckedThrough = std::min(RowsCheckedThrough, lineIndex);
    if (CharRunCache) CharRunCache->ValidThrough = kNoPosition;
    return 1;
}

}  // namespace vlk
