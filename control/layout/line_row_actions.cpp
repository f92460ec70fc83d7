// Row actions of a table line: a row of empty cells, continued by the line's row, is put in
// front of a line whose cell overflowed, so that the cell gets one more row line and the next
// build of the line moves its text up into it. Every insertion is taken back when a later one
// fails, so a failed action leaves the text as it was.

#include <algorithm>
#include <utility>
#include <vector>

#include "control/layout/line_row_rules.h"
#include "control/layout/line_table.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kUnsetAlign = 255;
constexpr int32_t kAlignUnit = 6;  // the marker's alignment unit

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
    // A rule in either half of the row bounds the cell: the first row under a top line carries
    // its vertical rules only below that line.
    auto has = [&](int32_t i, uint16_t width) {
        if (i < 0 || i >= n) return false;
        const uint16_t w = ColumnFlags[static_cast<size_t>(i)];
        return (w & (column_flag::kRuled | column_flag::kSecondRule)) != 0 && (w & width) == width;
    };
    const bool leftRuled = left == 0 || has(left, 0) || has(left - 1, column_flag::kWide1) ||
                           has(left - 2, column_flag::kWide2);
    const bool rightRuled = right == n || has(right, 0) || has(right + 1, column_flag::kWide1) ||
                            has(right + 2, column_flag::kWide2);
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

bool CALineTable::HoldsTextColumns(std::pair<int32_t, int32_t> cell, std::pair<int32_t, int32_t> other) const {
    const auto n = static_cast<int32_t>(ColumnFlags.size());
    std::vector<bool> boundary(static_cast<size_t>(std::max(n, 0)), false);
    for (int32_t i = 0; i < n; ++i) {
        int32_t width = 0;
        if (!ColumnBoundary(i, width)) continue;
        for (int32_t k = i; k < std::min(i + width, n); ++k) boundary[static_cast<size_t>(k)] = true;
    }
    for (int32_t c = std::max(other.first, 0); c < other.second; ++c) {
        const bool text = c >= n || !boundary[static_cast<size_t>(c)];
        if (text && (c < cell.first || c >= cell.second)) return false;
    }
    return true;
}

int CALineTable::InsertCellMarkers(int32_t lineIndex, int32_t position, int32_t& inserted) {
    inserted = 0;
    const auto n = static_cast<int32_t>(ColumnFlags.size());
    if (n == 0 || rowRules_ == nullptr) {
        FreeColumnFlags();
        return 0;
    }
    // The rules on the line's top stay on top: they go with the new row, which the line's row
    // continues (MakeRow takes them off the line's row).
    const std::vector<uint16_t> tops = ColumnFlags;
    for (uint16_t& w : ColumnFlags) {
        w &= static_cast<uint16_t>(~(column_flag::kNoRowMerge | column_flag::kClosedBelow));
        if (w & column_flag::kRuled) w |= column_flag::kSecondRule;
        if ((w & 0xF) == 0) w = 0;
    }
    const std::vector<std::pair<int32_t, int32_t>> cells = NewRowCells();
    // The overflowing cell must continue a cell of the new row that holds all its columns, or the
    // new row would give its text no room and rows would be made without end. Columns of a rule's
    // boundary do not count: a row read from another program may place its cells over them.
    CALayoutLine* line = GetLine(lineIndex);
    if (line != nullptr && line->Cells && RowActionCell >= 0 &&
        RowActionCell < static_cast<int32_t>(line->Cells->Cells.size())) {
        std::vector<std::pair<int32_t, int32_t>> row;
        for (const auto& cell : line->Cells->Cells) row.emplace_back(cell->LeftColumn, cell->RightColumn);
        // No column of the new row is closed below it; columns past its rule data are.
        const std::vector<int32_t> links =
            LinkColumns(cells, row, [n](int32_t first, int32_t /*end*/) { return first >= n; });
        const int32_t link = links[static_cast<size_t>(RowActionCell)];
        if (link < 0 || !HoldsTextColumns(cells[static_cast<size_t>(link)], row[static_cast<size_t>(RowActionCell)])) {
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
        if (length <= 0) {
            failed = true;
            break;
        }
        at += length;
    }
    for (size_t i = 0; i < ColumnFlags.size(); ++i) {
        if (tops[i] & column_flag::kNoRowMerge)
            ColumnFlags[i] |= tops[i] & (column_flag::kNoRowMerge | column_flag::kWide1 | column_flag::kWide2);
    }
    const char16_t rowEnd = layout_code::kRowEnd;
    if (!failed && InsertText(at, 1, &rowEnd, nullptr) == 1) {
        ++at;
        const int32_t added = rowRules_->WriteRowColumns(*store_, position, ColumnFlags);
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

int CALineTable::CopyAttrBlock(int32_t position, int32_t target, int32_t& length) {
    length = 0;
    CAttrBlock block(store_);
    if (store_ == nullptr || CodeAt(position) != item_unit::kItemStart || block.Attach(position) != 1) return 1;
    const int32_t n = block.Length();
    std::vector<char16_t> units(static_cast<size_t>(n));
    std::vector<CTextAttrRecord> records(static_cast<size_t>(n));
    if (n <= 0 || store_->GetCharsAndAttrs(position, n, units.data(), records.data()) != n) return 0;
    if (InsertText(target, n, units.data(), records.data()) != n) return 0;
    length = n;
    return 1;
}

int CALineTable::DeleteAttrBlock(int32_t position, int32_t& length) {
    length = 0;
    CAttrBlock block(store_);
    if (store_ == nullptr || CodeAt(position) != item_unit::kItemStart || block.Attach(position) != 1) return 1;
    const int32_t n = block.Length();
    if (n <= 0 || DeleteText(position, n) != n) return 0;
    length = n;
    return 1;
}

std::vector<uint16_t> CALineTable::RowUnderNewRow(const std::vector<uint16_t>& flags) {
    if (std::none_of(flags.begin(), flags.end(), [](uint16_t w) { return (w & column_flag::kNoRowMerge) != 0; }))
        return {};
    std::vector<uint16_t> below = flags;
    for (uint16_t& w : below) {
        w &= static_cast<uint16_t>(~column_flag::kNoRowMerge);
        if (w & column_flag::kSecondRule) w |= column_flag::kRuled;
        if ((w & 0xF) == 0) w = 0;
    }
    return below;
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
    // The row's columns are read while its markers stand where the line's cells say.
    if (ReadColumnFlags(lineIndex) == 0) return 0;
    const std::vector<uint16_t> below = RowUnderNewRow(ColumnFlags);
    // The line's row keeps the attributes of a block at the line's start, its column data
    // among them: a copy of the block goes in front of its markers before the new row does,
    // and the new row's column data are then written into the block at the line's start.
    int32_t copied = 0;
    if (start < m && !CopyAttrBlock(start, m, copied)) {
        FreeColumnFlags();
        return 0;
    }
    // Objects anchored before the row stay in front of it.
    rowRules_->MoveObjectAnchors(*store_, start, m + 1, m + copied, false);
    // The line's row gives the rules on its top to the new row: its copied block takes its
    // rule data without them.
    if (copied > 0 && !below.empty()) {
        const int32_t rewritten = rowRules_->WriteRowColumns(*store_, m + copied, below);
        if (rewritten == ILineRowRules::kWriteFailed) {
            (void)DeleteText(m, copied);
            FreeColumnFlags();
            return 0;
        }
        copied += rewritten;
    }
    int32_t inserted = 0;
    if (!InsertCellMarkers(lineIndex, m, inserted)) {
        if (copied > 0) (void)DeleteText(m, copied);
        return 0;
    }
    const int32_t total = copied + inserted;
    // Objects anchored in the row stand at the top of the cells, now the new row.
    rowRules_->MoveObjectAnchors(*store_, start + total, rowEnd + total, start, true);
    // The line's row now follows the new one, its text unchanged.
    if (line->Cells) KeepMovedRow(*line->Cells, total);
    ShiftFollowingLine(lineIndex, m, total);
    return 1;
}

int CALineTable::MergeRowLine(int32_t lineIndex) {
    CALayoutLine* line = GetLine(lineIndex);
    CALayoutLine* below = GetLine(lineIndex + 1);
    if (line == nullptr || below == nullptr || lineIndex + 1 >= LineCount() - 1 || store_ == nullptr ||
        rowRules_ == nullptr || !line->Cells || !below->Cells || below->Cells->Cells.empty() || line->NextStart < 0)
        return 0;
    CellLine = lineIndex;
    const size_t count = line->Cells->Cells.size();
    if (static_cast<size_t>(BuildFlowStates(lineIndex)) != count) {
        FlowStates.clear();
        return 0;
    }
    // Text with nowhere to go would be deleted with the markers: no merge then.
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
        const CALineCell* part = GetFlowCell(i, 0);
        if (part->TextStart < part->TextEnd && GetFlowCell(i, 1) == nullptr) {
            FlowStates.clear();
            return 0;
        }
    }
    const int32_t start = line->StartPos();
    int32_t next = line->NextStart;
    CCode48Item items(store_);
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
        CALineCell& own = *GetFlowCell(i, 0);
        CALineCell* lower = GetFlowCell(i, 1);
        if (lower == nullptr) continue;
        const int32_t n = own.TextEnd - own.TextStart;
        if (n > 0) {
            const int32_t from = own.TextStart;
            MoveTrackedCell(i, 1, from, lower->TextStart, -n);
            if (MoveText(from, lower->TextStart, n) != n) {
                // What moved so far stays in the next row line; nothing is lost.
                FlowStates.clear();
                return 0;
            }
            ShiftRowCells(i, 1, -n);
            next -= n;
            CellsMoved = 1;
        }
        // The next row line's marker takes the attributes and alignment of this one.
        const int32_t marker = own.TextStart - own.MarkerLength;
        const int32_t lowerMarker = lower->TextStart - lower->MarkerLength;
        CTextAttrRecord record;
        const char16_t first = static_cast<char16_t>(CodeAt(lowerMarker));
        if (items.IsCode48At(marker) && items.IsCode48At(lowerMarker) && store_->GetCharAttr(marker, record))
            (void)store_->SetCharsAndAttrs(lowerMarker, 1, &first, &record);
        if (own.Align != lower->Align && items.IsCode48At(lowerMarker)) {
            const char16_t align = static_cast<char16_t>(own.Align);
            if (store_->SetCharsAndAttrs(lowerMarker + kAlignUnit, 1, &align, &CTextAttrRecord::Blank()) == 1)
                lower->Align = own.Align;
        }
    }
    FlowStates.clear();
    line->NextStart = next;
    rowRules_->MoveObjectAnchors(*store_, start, next, next, true);
    // The row line's markers, now without text, and the block in front of them go.
    int32_t entered = 0;
    const int32_t m = NextVisible(start - 1, true, entered);
    if (m >= next || TableMarkerPos != m || !items.IsCode48At(m) || DeleteText(m, next - m) != next - m) return 0;
    int32_t block = 0;
    if (start < m && !DeleteAttrBlock(start, block)) block = 0;
    ShiftFollowingLine(lineIndex, start, -((next - m) + block));
    FixTrackedCell(lineIndex, 2);
    // The merged row now starts at this line; the next line's record described it and goes.
    (void)RemoveLines(lineIndex + 1, lineIndex + 1);
    return 1;
}

int CALineTable::DoRowAction(int32_t lineIndex) {
    const uint16_t action = RowAction;
    RowAction = 0;
    if (action == 1) {
        if (!MakeRow(lineIndex)) return 0;
        FixTrackedCell(lineIndex, 1);
        RowMade = 1;
        NewRowLine = lineIndex;
    } else if (action == 2) {
        if (!MergeRowLine(lineIndex)) return 0;
    } else {
        return 0;
    }
    // The rows from this line on are read again before it is built again.
    RowsCheckedThrough = std::min(RowsCheckedThrough, lineIndex);
    if (CharRunCache) CharRunCache->ValidThrough = kNoPosition;
    return action;
}

int32_t CALineTable::RunRowAction(int32_t lineIndex, int32_t first) {
    const CALayoutLine* line = GetLine(lineIndex);
    if (line == nullptr || !line->Cells || RowAction == 0 || RowActionsLeft <= 0) return -1;
    --RowActionsLeft;
    const int action = DoRowAction(lineIndex);
    if (action == 0) return -1;
    // The rows are read again and the line is built again, after a merge from the table line
    // before it.
    CALayoutLine* before = lineIndex > first ? GetLine(lineIndex - 1) : nullptr;
    if (action == 2 && before != nullptr && before->Cells) {
        before->RepaintState = 2;
        RowsCheckedThrough = std::min(RowsCheckedThrough, lineIndex - 1);
        return lineIndex - 1;
    }
    return lineIndex;
}

}  // namespace vlk
