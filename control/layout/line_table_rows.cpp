// The rows of a ruled-line table in the line table: each row of cell markers in the text starts
// a line whose cells come from the markers, and each cell is linked to the cell above it that it
// continues. The markers come from the text and are untrusted: a marker whose item is damaged is
// passed as text, every walk moves forward and ends at the end of the text.

#include <algorithm>
#include <functional>
#include <utility>
#include <unordered_map>

#include "control/layout/line_row_rules.h"
#include "control/layout/line_table.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {


// Both row readers use this test, ScanRowMarkers to stop and ReadMovedRow to confirm a kept row's
// end. Both return the position after the unit found here.
bool EndsRow(uint16_t code) { return code == 11 || code == 12 || code == layout_code::kRowEnd; }

// One integer stands for the pair, so LinkNextRowLine can compare or hash an identity in one step.
// Keys compare properly only when both sides are built here.
int64_t IdentityKey(int32_t rowLine, int32_t column) {
    return static_cast<int64_t>(plat::JoinHalves64(column, rowLine));
}

}  // namespace

// A cell that runs down several rows has the same key in each of them, because LinkCellsToRowAbove
// copies RowLine and Column from the row above.
int64_t CALineTable::IdentityKeyOf(const CALineCell& cell) { return IdentityKey(cell.RowLine, cell.Column); }

// The two unit tests come first, so the item itself is looked at only where its start unit and
// code already stand.
bool CALineTable::IsCellMarkerAt(int32_t q) {
    CCode48Item items(store_);
    return CodeAt(q) == item_unit::kItemStart && CodeAt(q + 1) == 48 && items.IsCode48At(q);
}

// Returns null when the header can't be read. TextEnd is left for the caller, since it is known
// only once the next marker or the row's end is found. Reading can also write to the text, see the
// flags below.
std::unique_ptr<CALineCell> CALineTable::ReadCellMarker(int32_t q) {
    CCode48Item items(store_);
    Code48Header header;
    if (items.ReadHeader(q, header, nullptr) == 0) return nullptr;
    auto cell = std::make_unique<CALineCell>();
    cell->MarkerLength = items.GetLength(q);
    cell->TextStart = q + cell->MarkerLength;
    cell->LeftColumn = static_cast<int16_t>(header.value1);
    cell->RightColumn = static_cast<int16_t>(header.value2);
    cell->Align = static_cast<int16_t>(header.value3);
    cell->CellFlags = static_cast<uint16_t>(header.flags & (cell_flag::kMarkerFlags | 0x22));
    // These flags are handed over once: the cell takes them, then the marker's unit in the text is
    // cleared, so later reads of the marker see the cleared value. The unit is written only when
    // clearing changes it.
    if (header.flags & cell_flag::kMarkerFlags) {
        const char16_t unit = static_cast<char16_t>(header.flags & ~cell_flag::kMarkerCleared);
        if (unit != header.flags) (void)store_->SetCharsAndAttrs(q + kCellMarkerFlagUnit, 1, &unit, &CTextAttrRecord::Blank());
        CellsChanged = 1;
    }
    return cell;
}

// Rebuilds a row from the positions KeepMovedRow stored, without walking its text. Returns the
// position after the row's end, or -1 with the list empty, on which UpdateTableRows scans the row
// instead.
int32_t CALineTable::ReadMovedRow(int32_t p, CALineCellList& cells) {
    // Stored positions hold only for the text they were taken from, so a different change count
    // discards them.
    if (MovedRow.Cells.empty() || store_ == nullptr || MovedRow.Changes != store_->GetChangeCount()) {
        MovedRow = {};
        return -1;
    }
    // The kept row may be one further down, so it stays stored until the row starting at its first
    // marker is asked for.
    if (MovedRow.Cells.front().first != p) return -1;
    // The row is taken out before it is checked, so it serves one attempt whether or not that
    // succeeds.
    CAMovedRow moved = std::move(MovedRow);
    MovedRow = {};
    // Each cell ends at the next one's marker, the last at the row's end.
    int32_t expected = p;
    for (const auto& [marker, end] : moved.Cells) {
        // With cells (10, 20) and (20, 35) the expected marker goes 10, 20, 35. A gap, an overlap
        // or a marker that is gone rejects the whole row.
        if (marker != expected || end < marker || !IsCellMarkerAt(marker)) return -1;
        expected = end;
    }
    const int32_t rowEnd = moved.Cells.back().second;
    if (rowEnd > TextEnd() || (rowEnd < TextEnd() && !EndsRow(CodeAt(rowEnd)))) return -1;
    for (const auto& [marker, end] : moved.Cells) {
        std::unique_ptr<CALineCell> cell = ReadCellMarker(marker);
        // Cells already read are dropped, because ScanRowMarkers appends to the same list and
        // would otherwise list them twice.
        if (cell == nullptr || cell->TextStart > end) {
            cells.Cells.clear();
            return -1;
        }
        cell->TextEnd = end;
        cells.Cells.push_back(std::move(cell));
    }
    return rowEnd + 1;
}

// Stores each cell's marker start and text end, moved by shift: text starting at 14 after a marker
// of 4 units, with shift 30, is stored with its marker at 40. Call it after the text edit that
// moves the row, as the change count is taken here and a later change voids the row.
void CALineTable::KeepMovedRow(const CALineCellList& cells, int32_t shift) {
    MovedRow = {};
    if (store_ == nullptr) return;
    for (const auto& cell : cells.Cells)
        MovedRow.Cells.emplace_back(cell->TextStart - cell->MarkerLength + shift, cell->TextEnd + shift);
    MovedRow.Changes = store_->GetChangeCount();
}

// Cuts the row into cells: each marker closes the open cell and opens the next, and the row's end
// closes the last. Text before the first marker belongs to no cell. Without a row end the walk
// stops at the text's end, so a text ending at 50 gives 51, which UpdateTableRows takes as no
// further row.
int32_t CALineTable::ScanRowMarkers(int32_t p, CALineCellList& cells) {
    const int32_t end = TextEnd();
    std::unique_ptr<CALineCell> open;
    int32_t q = std::max(p, 0);
    int32_t entered = 0;
    while (q < end) {
        if (IsCellMarkerAt(q)) {
            if (open) {
                open->TextEnd = q;
                cells.Cells.push_back(std::move(open));
            }
            open = ReadCellMarker(q);
        } else if (EndsRow(CodeAt(q))) {
            break;
        }
        q = NextVisible(q, true, entered);
    }
    q = std::min(q, end);
    RowUnitsScanned += q - std::max(p, 0);
    if (open) {
        open->TextEnd = q;
        cells.Cells.push_back(std::move(open));
    }
    return q + 1;
}

// Fills the shared ColumnFlags member with one word per column of line k's row and returns their
// number, or 0 when there is nothing to read. The next call overwrites the words, so a caller that
// needs two rows must move the first set away.
int32_t CALineTable::ReadColumnFlags(int32_t k) {
    ColumnFlags.clear();
    CALayoutLine* line = GetLine(k);
    if (rowRules_ == nullptr || store_ == nullptr || line == nullptr || !line->Cells || line->Cells->Cells.empty()) return 0;
    const CALineCell& first = *line->Cells->Cells.front();
    int32_t rightEdge = 0;
    // The widest right edge is searched for over all cells, since the last one need not have it:
    // edges 3, 7, 5 give 7.
    for (const auto& cell : line->Cells->Cells) rightEdge = std::max<int32_t>(rightEdge, cell->RightColumn);
    const int32_t count = rowRules_->ReadRowColumns(*store_, first.TextStart - first.MarkerLength, rightEdge, ColumnFlags);
    if (count <= 0) ColumnFlags.clear();
    return static_cast<int32_t>(ColumnFlags.size());
}

// Looks at columns first up to but not including end, and one open column is enough for 0.
// ColumnFlags must hold the row above. Columns beyond its words are not looked at, so when that
// row's flags could not be read the range counts as closed and no cells are joined.
int CALineTable::ColumnsClosed(int32_t first, int32_t end, const std::vector<uint16_t>& rowBelow) const {
    const auto has = [](const std::vector<uint16_t>& words, int32_t i, uint16_t bit) {
        return static_cast<size_t>(i) < words.size() && (words[static_cast<size_t>(i)] & bit) != 0;
    };
    const int32_t count = static_cast<int32_t>(ColumnFlags.size());
    for (int32_t i = std::max(first, 0); i < end && i < count; ++i)
        if (!has(ColumnFlags, i, column_flag::kClosedBelow) && !has(rowBelow, i, column_flag::kNoRowMerge)) return 0;
    return 1;
}

// Walks both rows once from left to right, with right edges exclusive. Above (0,2), (2,5) and row
// (0,2), (2,3), (3,5) with nothing closed give 0, 1, -1: the second cell above goes to the first
// cell it meets and is then used up.
std::vector<int32_t> CALineTable::LinkColumns(const std::vector<std::pair<int32_t, int32_t>>& above,
                                              const std::vector<std::pair<int32_t, int32_t>>& row,
                                              const std::function<bool(int32_t, int32_t)>& closed) {
    std::vector<int32_t> links(row.size(), -1);
    size_t j = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        const auto [left, right] = row[i];
        while (j < above.size()) {
            const auto [aboveLeft, aboveRight] = above[j];
            if (aboveRight <= left) {
                ++j;
                continue;
            }
            if (aboveLeft >= right) break;
            // Only the columns both cells share are tested. If the cell above ends first, the next
            // one above may still reach this cell. Otherwise it stays current for the next cell of
            // the row: above (0,4) closed over 0 to 2 can still link to (2,4).
            if (closed(std::max(aboveLeft, left), std::min(aboveRight, right))) {
                if (aboveRight < right) {
                    ++j;
                    continue;
                }
                break;
            }
            links[i] = static_cast<int32_t>(j);
            ++j;
            break;
        }
    }
    return links;
}

namespace {

std::vector<std::pair<int32_t, int32_t>> ColumnsOf(const CALineCellList& cells) {
    std::vector<std::pair<int32_t, int32_t>> columns;
    columns.reserve(cells.Cells.size());
    for (const auto& cell : cells.Cells) columns.emplace_back(cell->LeftColumn, cell->RightColumn);
    return columns;
}

}  // namespace

void CALineTable::LinkCellsToRowAbove(int32_t k) {
    CALayoutLine* line = GetLine(k);
    if (line == nullptr || !line->Cells) return;
    CALayoutLine* above = k > 0 ? GetLine(k - 1) : nullptr;
    const bool aboveIsTable = above != nullptr && above->Cells && !above->Cells->Cells.empty();
    // A column is closed from the row above by a rule below that row or one on this row's top.
    std::vector<uint16_t> own;
    if (aboveIsTable) {
        (void)ReadColumnFlags(k);
        // Both rows are read into the same member, so this row's words are moved out before the
        // row above is read.
        own.swap(ColumnFlags);
        (void)ReadColumnFlags(k - 1);
    }
    const auto closed = [this, &own](int32_t first, int32_t end) { return ColumnsClosed(first, end, own) != 0; };
    const std::vector<int32_t> links = aboveIsTable ? LinkColumns(ColumnsOf(*above->Cells), ColumnsOf(*line->Cells), closed)
                                                    : std::vector<int32_t>(line->Cells->Cells.size(), -1);
    auto& cells = line->Cells->Cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        CALineCell& c = *cells[i];
        c.RowLine = k;
        c.Column = static_cast<int16_t>(i);
        if (links[i] >= 0) {
            const CALineCell& a = *above->Cells->Cells[static_cast<size_t>(links[i])];
            c.RowLine = a.RowLine;
            c.Column = a.Column;
        }
        const bool holdsText = c.TextStart < c.TextEnd;
        // Only a cell continued from above can stay open. If such a cell still holds text that is
        // not pending, CellsChanged reports it.
        if (c.RowLine == k || (holdsText && CellTextPending)) c.CellFlags &= static_cast<uint16_t>(~cell_flag::kOpen);
        if ((c.CellFlags & cell_flag::kOpen) && holdsText) CellsChanged = 1;
    }
    FreeColumnFlags();
}

// Reads the rows from line a, whose first marker is at m, giving each following row its own line.
// Returns the line after the last row read, or -1 when a line is missing or can't be made. In that
// case RowsCheckedThrough is unchanged and a later call reads the rows again.
int32_t CALineTable::UpdateTableRows(int32_t a, int32_t m) {
    RowAction = 0;
    if (a < RowsCheckedThrough) {
        // The rows were read: only whether an open cell of the table still holds text is new.
        CellsChanged = 0;
        for (int32_t k = a; k < LineCount() - 1 && !CellsChanged; ++k) {
            const CALayoutLine* line = GetLine(k);
            if (!line->Cells || line->Cells->Cells.empty()) break;
            for (const auto& cell : line->Cells->Cells) {
                if ((cell->CellFlags & cell_flag::kOpen) && cell->TextStart < cell->TextEnd) {
                    CellsChanged = 1;
                    break;
                }
            }
        }
        return RowsCheckedThrough;
    }
    // The cells of the rows below change: what a cell's flow found in them holds no more.
    DropEmptyTail();
    int32_t lineIndex = a;
    int32_t marker = m;
    for (;;) {
        CALayoutLine* line = GetLine(lineIndex);
        if (line == nullptr) return -1;
        auto fresh = std::make_unique<CALineCellList>();
        // The row a made row moved down keeps its cells: a tall cell's text is not walked again.
        int32_t next = ReadMovedRow(marker, *fresh);
        if (next < 0) next = ScanRowMarkers(marker, *fresh);
        // An equal number of cells is taken as the sign that this is the same row.
        if (line->Cells && line->Cells->Cells.size() == fresh->Cells.size()) {
            // The row was read before: its cells keep their per-line state.
            for (size_t i = 0; i < fresh->Cells.size(); ++i) {
                const CALineCell& old = *line->Cells->Cells[i];
                CALineCell& cell = *fresh->Cells[i];
                // The carried bits come from the old cell, the other bits from the marker just
                // read.
                cell.CellFlags = static_cast<uint16_t>((cell.CellFlags & ~cell_flag::kCarried) | (old.CellFlags & cell_flag::kCarried));
                // The text may have become shorter: an old length of 40 in a cell that now has 25
                // units becomes 25.
                cell.ShiftedLength = std::clamp(old.ShiftedLength, 0, cell.TextEnd - cell.TextStart);
            }
            fresh->FreeLeft = line->Cells->FreeLeft;
            fresh->FreeRight = line->Cells->FreeRight;
        }
        line->Cells = std::move(fresh);
        // This must be done before the next row is read, because that row's cells take their
        // identities from these.
        LinkCellsToRowAbove(lineIndex);
        line->RepaintState = 2;
        if (next > TextEnd()) break;
        int32_t entered = 0;
        // NextVisible gives a position after the one passed, so starting one unit earlier lets it
        // find a marker right at next. TableMarkerPos is compared only after this call, here and
        // in CheckTableRow.
        const int32_t q = NextVisible(next - 1, true, entered);
        CCode48Item items(store_);
        const bool nextIsRow = q < TextEnd() && TableMarkerPos == q && items.IsCode48At(q);
        const bool followingIsLine = lineIndex + 2 < LineCount();
        if (!nextIsRow) {
            if (followingIsLine) {
                CALayoutLine* following = GetLine(lineIndex + 1);
                // The line was a row before and its text no longer is one, so its cells are
                // dropped and it is repainted.
                if (following->Cells && following->StartPos() == next) {
                    following->ClearCells();
                    following->RepaintState = 2;
                }
            }
            break;
        }
        // The next row gets the next line; a line that stands elsewhere keeps its text and a
        // fresh line is put in front of it, or appended after the table's last line.
        CALayoutLine* following = followingIsLine ? GetLine(lineIndex + 1) : nullptr;
        if (following == nullptr || following->StartPos() != next) {
            following = lineIndex + 1 < LineCount() ? InsertLine(lineIndex + 1) : AppendLine();
            if (following == nullptr) return -1;
            following->Segments.front().StartPos = next;
            // The pointer to the current line still holds after InsertLine, which moves the owning
            // pointers in Lines and not the records.
            following->Depth = line->Depth;
            following->Flags |= line_flag::kRelayoutPending;
        }
        following->Flags |= line_flag::kParagraphStart;
        ++lineIndex;
        marker = q;
    }
    RowsCheckedThrough = lineIndex + 1;
    return RowsCheckedThrough;
}

// Decides whether line k starts a row: if not, its cells are cleared, and if so, its rows are read
// or rechecked.
void CALineTable::CheckTableRow(int32_t k) {
    CALayoutLine* line = GetLine(k);
    // Without the ruled-table engine rows lay out as plain text.
    if (line == nullptr || store_ == nullptr || rowRules_ == nullptr) return;
    int32_t entered = 0;
    const int32_t q = NextVisible(line->StartPos() - 1, true, entered);
    CCode48Item items(store_);
    if (q >= TextEnd() || TableMarkerPos != q || !items.IsCode48At(q)) {
        if (line->Cells) DropEmptyTail();
        line->ClearCells();
        return;
    }
    const bool sameRow = line->Cells && !line->Cells->Cells.empty() &&
                         line->Cells->Cells.front()->TextStart - line->Cells->Cells.front()->MarkerLength == q;
    // A first marker at another place means a different row. Lowering the mark to k makes
    // UpdateTableRows read the markers again instead of only looking at open cells.
    if (!sameRow) RowsCheckedThrough = std::min(RowsCheckedThrough, k);
    (void)UpdateTableRows(k, q);
}

// Searches by identity, since a continued cell may stand at another index in this line than in the
// line where it begins. index is that place, or -1 with a null result.
CALineCell* CALineTable::FindCell(int32_t cellLine, int32_t column, int32_t line, int32_t& index) {
    index = -1;
    CALayoutLine* record = GetLine(line);
    if (record == nullptr || !record->Cells) return nullptr;
    auto& cells = record->Cells->Cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->RowLine == cellLine && cells[i]->Column == column) {
            index = static_cast<int32_t>(i);
            return cells[i].get();
        }
    }
    return nullptr;
}

// The range ends after ShiftedLength units, not at the cell's TextEnd. On 0, start and end are
// left as they were.
int CALineTable::GetCellRange(int32_t cellLine, int32_t column, int32_t line, int32_t& start, int32_t& end) {
    int32_t index = 0;
    const CALineCell* cell = FindCell(cellLine, column, line, index);
    if (cell == nullptr) return 0;
    start = cell->TextStart;
    end = cell->TextStart + cell->ShiftedLength;
    return 1;
}

// Both ends count as inside. With text 14 to 20 and the next cell's text from 24, position 20
// belongs to the first cell and 22, inside the marker, to none.
bool CALineTable::GetCellOfPosition(int32_t line, int32_t position, int32_t& cellLine, int32_t& column) {
    cellLine = column = -1;
    CALayoutLine* record = GetLine(line);
    if (record == nullptr || !record->Cells) return false;
    for (const auto& cell : record->Cells->Cells) {
        if (cell->TextStart <= position && position <= cell->TextEnd) {
            cellLine = cell->RowLine;
            column = cell->Column;
            return true;
        }
    }
    return false;
}

bool CALineTable::GetCellOfSegment(int32_t line, int32_t segment, int32_t& cellLine, int32_t& column) {
    cellLine = column = -1;
    CALayoutLine* record = GetLine(line);
    if (record == nullptr || !record->Cells) return false;
    const CALineSegment* s = record->GetSegment(segment);
    // UpdateTableRows replaces a line's cells without touching its segments, so the segment's
    // index is checked against the present list.
    if (s == nullptr || s->IsSkipped() || s->Cell < 0 || s->Cell >= static_cast<int32_t>(record->Cells->Cells.size()))
        return false;
    const CALineCell& cell = *record->Cells->Cells[static_cast<size_t>(s->Cell)];
    cellLine = cell.RowLine;
    column = cell.Column;
    return true;
}

// The cell belongs to the line, so the pointer must not be kept past a call that replaces or
// clears the line's cells.
const CALineCell* CALineTable::CellOfSegment(const CALayoutLine& line, const CALineSegment& segment) {
    if (!line.Cells || segment.IsSkipped() || segment.Cell < 0 ||
        segment.Cell >= static_cast<int32_t>(line.Cells->Cells.size()))
        return nullptr;
    return line.Cells->Cells[static_cast<size_t>(segment.Cell)].get();
}

int32_t CALineTable::GetLineCellCount(int32_t line) {
    CALayoutLine* record = GetLine(line);
    return record != nullptr && record->Cells ? static_cast<int32_t>(record->Cells->Cells.size()) : 0;
}

void CALineTable::GetCellIdentity(int32_t line, int32_t index, int32_t& cellLine, int32_t& column) {
    cellLine = column = 0;
    CALayoutLine* record = GetLine(line);
    if (record == nullptr || !record->Cells || index < 0 || index >= static_cast<int32_t>(record->Cells->Cells.size()))
        return;
    cellLine = record->Cells->Cells[static_cast<size_t>(index)]->RowLine;
    column = record->Cells->Cells[static_cast<size_t>(index)]->Column;
}

// Makes one flow state for each cell of line k. Entry n of RowLineCells is the cell's index in
// line k + n, so it begins with the cell's own index. Up to two further row lines are linked here,
// and LinkNextRowLine goes on from there.
int32_t CALineTable::BuildFlowStates(int32_t k) {
    FlowStates.clear();
    // From -1 the first link looks at line k + 1, and each match moves the target one line down.
    MatchedRowLines = -1;
    CALayoutLine* line = GetLine(k);
    if (line == nullptr || !line->Cells) return 0;
    const size_t count = line->Cells->Cells.size();
    FlowStates.resize(count);
    for (size_t i = 0; i < count; ++i) FlowStates[i].RowLineCells.push_back(static_cast<uint16_t>(std::min<size_t>(i, 0xFFFF)));
    for (int32_t j = 0; j < 2; ++j)
        if (!LinkNextRowLine(k)) break;
    return static_cast<int32_t>(count);
}

// Extends the states by one row line and returns 1 if any cell goes on into it. Without a match
// MatchedRowLines stays, so a later call tries the same line again, for instance once it has been
// given cells.
int CALineTable::LinkNextRowLine(int32_t k) {
    // The table's last line is a row line too when it holds cells: a layout run builds it
    // before the line after it is appended.
    const int32_t target = k + MatchedRowLines + 2;
    CALayoutLine* line = GetLine(k);
    CALayoutLine* below = GetLine(target);
    if (line == nullptr || below == nullptr || !below->Cells || below->Cells->Cells.empty()) return 0;
    const auto& belowCells = below->Cells->Cells;
    // Indices are stored in 16 bits, so cells past index 65535 are left out of the search.
    const size_t count = std::min<size_t>(belowCells.size(), 0x10000);
    const auto keyOf = [&](size_t i) { return IdentityKey(belowCells[i]->RowLine, belowCells[i]->Column); };
    // A row of few cells is searched in place (a tall table links a row line for each line it
    // builds); a row of many through a map of its identities.
    constexpr size_t kFewCells = 16;
    std::unordered_map<int64_t, size_t> byIdentity;
    // emplace keeps the first of two equal identities, which is also the one the search in place
    // finds.
    if (count > kFewCells)
        for (size_t i = 0; i < count; ++i) byIdentity.emplace(keyOf(i), i);
    const auto find = [&](int64_t key) {
        if (count > kFewCells) {
            const auto found = byIdentity.find(key);
            return found != byIdentity.end() ? found->second : count;
        }
        size_t i = 0;
        while (i < count && keyOf(i) != key) ++i;
        return i;
    };
    // A cell present in each row line so far has exactly this many entries: for k + 1 that is 1,
    // its own. A cell that missed one row line has fewer and is not picked up again further down.
    const int32_t rowLine = target - k;
    bool matched = false;
    for (size_t i = 0; i < FlowStates.size(); ++i) {
        CACellFlowState& state = FlowStates[i];
        if (state.RowLineCount() != rowLine) continue;  // the cell ended in an earlier row line
        const CALineCell& cell = *line->Cells->Cells[i];
        const size_t found = find(IdentityKey(cell.RowLine, cell.Column));
        if (found == count) continue;
        // The tail is listed while the state still ends at the earlier row line, before the new
        // one is added.
        if (state.TailLines > 0) ListTail(static_cast<int32_t>(i));
        state.RowLineCells.push_back(static_cast<uint16_t>(found));
        matched = true;
    }
    if (matched) ++MatchedRowLines;
    return matched ? 1 : 0;
}

}  // namespace vlk
