// Settling a table line after it was filled: the text each cell's segment took from the row
// lines below moves up into the line's own part of the cell, the text a cell could not show
// moves down into its next row line, and a cell whose text overflows its only row line asks for
// a new row. Moves keep the total length of the row lines, so the lines after them do not move.

#include <algorithm>
#include <vector>

#include "control/layout/line_table.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kFlagUnit = 7;  // the marker's flag word

void ShiftCell(CALineCell& cell, int32_t n, bool start, bool end) {
    if (start) cell.TextStart += n;
    if (end) cell.TextEnd += n;
}

}  // namespace

int32_t CALineTable::InsertText(int32_t pos, int32_t count, const char16_t* units, const CTextAttrRecord* records) {
    if (store_ == nullptr || count <= 0 || pos < 0 || pos > TextEnd()) return 0;
    const int32_t done = records != nullptr ? store_->InsertCharsWithAttrs(pos, count, units, records)
                                            : store_->InsertChars(pos, count, units);
    window_.Count = 0;
    if (CharRunCache) CharRunCache->ValidThrough = kNoPosition;
    if (done == count) return count;
    if (done > 0) (void)store_->DeleteChars(pos, done);
    return 0;
}

int32_t CALineTable::DeleteText(int32_t pos, int32_t count) {
    if (store_ == nullptr || count <= 0 || pos < 0 || pos + static_cast<int64_t>(count) > TextEnd()) return 0;
    const int32_t done = store_->DeleteChars(pos, count);
    window_.Count = 0;
    if (CharRunCache) CharRunCache->ValidThrough = kNoPosition;
    return done;
}

int32_t CALineTable::MoveText(int32_t from, int32_t to, int32_t count) {
    if (store_ == nullptr || count <= 0 || from < 0 || to < 0 || from + static_cast<int64_t>(count) > TextEnd() ||
        to > TextEnd() || (to > from && to < from + count))
        return 0;
    std::vector<char16_t> units(static_cast<size_t>(count));
    std::vector<CTextAttrRecord> records(static_cast<size_t>(count));
    if (store_->GetCharsAndAttrs(from, count, units.data(), records.data()) != count) return 0;
    if (InsertText(to, count, units.data(), records.data()) != count) return 0;
    const int32_t source = to <= from ? from + count : from;
    if (DeleteText(source, count) != count) {
        (void)DeleteText(to, count);
        return 0;
    }
    return count;
}

void CALineTable::ShiftRowCells(int32_t cell, int32_t rowLine, int32_t n) {
    CALayoutLine* first = GetLine(CellLine);
    if (first == nullptr || !first->Cells || n == 0) return;
    auto& cells = first->Cells->Cells;
    for (size_t i = static_cast<size_t>(cell); i < cells.size(); ++i)
        ShiftCell(*cells[i], n, i != static_cast<size_t>(cell), true);
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    for (int32_t r = 1; r <= rowLine && r < state.RowLineCount(); ++r) {
        CALayoutLine* line = GetLine(CellLine + r);
        if (line == nullptr || !line->Cells) continue;
        const size_t own = state.RowLineCells[static_cast<size_t>(r)];
        auto& parts = line->Cells->Cells;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (r == rowLine && i > own) break;
            ShiftCell(*parts[i], n, true, !(r == rowLine && i == own));
        }
    }
}

int32_t CALineTable::ShiftRowSegments(int32_t cell, int32_t n, int32_t rowLine) {
    CALayoutLine* first = GetLine(CellLine);
    if (first == nullptr || n == 0) return 0;
    // The segments of the later cells of the cell line start where their text now stands.
    for (size_t s = 1; s < first->Segments.size(); ++s) {
        CALineSegment& segment = first->Segments[s];
        if (!segment.IsSkipped() && segment.Cell > cell) segment.StartPos += n;
    }
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    first->NextStart += rowLine >= 1 ? n : 0;
    for (int32_t r = 1; r <= rowLine && r < state.RowLineCount(); ++r) {
        CALayoutLine* line = GetLine(CellLine + r);
        if (line == nullptr) continue;
        const int32_t own = state.RowLineCells[static_cast<size_t>(r)];
        for (size_t s = 0; s < line->Segments.size(); ++s) {
            CALineSegment& segment = line->Segments[s];
            if (r == rowLine && s > 0 && !segment.IsSkipped() && segment.Cell > own) continue;
            segment.StartPos += n;
        }
        if (r < rowLine) line->NextStart += n;
    }
    return n;
}

bool CALineTable::IsBlankRun(int32_t pos, int32_t count) {
    for (int32_t p = pos; p < pos + count; ++p) {
        const uint16_t code = CodeAt(p);
        if (code != layout_code::kTab && code != layout_code::kSpace && code != layout_code::kIdeographicSpace) return false;
        CTextAttrRecord record;
        if (!store_->GetCharAttr(p, record) || !IsBlankTextRecord(record)) return false;
    }
    return count > 0;
}

void CALineTable::MarkCellTextEnd(CALayoutLine& line, int32_t cell) {
    for (size_t s = line.Segments.size(); s-- > 0;) {
        if (line.Segments[s].Cell == cell && !line.Segments[s].IsSkipped()) {
            line.Segments[s].Flags |= segment_flag::kCellTextEnds;
            return;
        }
    }
}

void CALineTable::MarkRowLineChanged(int32_t lineIndex) {
    CALayoutLine* line = GetLine(lineIndex);
    if (line == nullptr) return;
    // The re-layout does not stop before it has built the line again.
    line->RepaintState = 2;
    line->Flags |= line_flag::kRelayoutPending;
}

int32_t CALineTable::SettleRowLine(int32_t next) {
    CALayoutLine* line = GetLine(CellLine);
    if (line == nullptr || !line->Cells) return next;
    auto& cells = line->Cells->Cells;
    const int32_t count = std::min(static_cast<int32_t>(cells.size()), static_cast<int32_t>(FlowStates.size()));
    for (int32_t i = 0; i < count; ++i) {
        CALineCell& r = *cells[static_cast<size_t>(i)];
        CACellFlowState& state = FlowStates[static_cast<size_t>(i)];
        const int32_t length = r.TextEnd - r.TextStart;
        if (state.RowLineIndex >= 1) {
            // The segment took text of the row lines below: it moves to the end of this part.
            const int32_t last = std::min(state.RowLineIndex, state.RowLineCount() - 1);
            for (int32_t k = 1; k <= last; ++k) {
                const CALineCell* part = GetFlowCell(i, k);
                if (part == nullptr) break;
                const int32_t n = k < state.RowLineIndex ? part->TextEnd - part->TextStart : state.Offset;
                if (n <= 0) continue;
                const int32_t from = part->TextStart;
                const int32_t to = r.TextEnd;
                MoveTrackedCell(i, k, to, from, n);
                if (MoveText(from, to, n) != n) break;
                ShiftRowCells(i, k, n);
                (void)ShiftRowSegments(i, n, k);
                CellsMoved = 1;
                MarkRowLineChanged(CellLine + k);
            }
            r.ShiftedLength = r.TextEnd - r.TextStart;
        } else if (state.Offset >= length) {
            r.ShiftedLength = length;
        } else {
            const int32_t rest = length - state.Offset;
            CALineCell* below = GetFlowCell(i, 1);
            const int32_t from = r.TextStart + state.Offset;
            if (below == nullptr && IsBlankRun(from, rest)) {
                // Blanks that do not fit are dropped rather than given a row of their own.
                if (DeleteText(from, rest) == rest) {
                    ShiftRowCells(i, 0, -rest);
                    (void)ShiftRowSegments(i, -rest, 0);
                    ShiftFollowingLine(CellLine, from, -rest);
                    r.CellFlags |= cell_flag::kFinished;
                    MarkCellTextEnd(*line, i);
                }
            } else if (below == nullptr) {
                // The text overflows the cell's only row line: a new row gives it one more.
                if (state.Offset > 0 && RowMayBeMade(i)) {
                    RowAction = 1;
                    RowActionCell = i;
                }
            } else {
                const int32_t to = below->TextStart;
                MoveTrackedCell(i, 1, from, to, -rest);
                if (MoveText(from, to, rest) == rest) {
                    ShiftRowCells(i, 1, -rest);
                    (void)ShiftRowSegments(i, -rest, 1);
                    CellsMoved = 1;
                    MarkRowLineChanged(CellLine + 1);
                }
            }
            r.ShiftedLength = state.Offset;
        }
        // Per-line state of the cell.
        if (r.RowLine == CellLine) {
            r.CellFlags = static_cast<uint16_t>((r.CellFlags | cell_flag::kStartsHere) & ~cell_flag::kOpen);
        } else if (state.RowLineIndex >= 1 || state.EndSegment >= 0) {
            r.CellFlags &= static_cast<uint16_t>(~cell_flag::kOpen);
        } else {
            r.CellFlags |= cell_flag::kOpen;
        }
        if (state.EndSegment >= 0) r.CellFlags |= cell_flag::kFinished;
        if (r.CellFlags & cell_flag::kWriteBack) {
            CCode48Item items(store_);
            const int32_t marker = r.TextStart - r.MarkerLength;
            const uint16_t flags = items.GetFlags(marker);
            const char16_t unit = static_cast<char16_t>(flags & ~cell_flag::kWriteBack);
            if (items.IsCode48At(marker) && unit != flags)
                (void)store_->SetCharsAndAttrs(marker + kFlagUnit, 1, &unit, &CTextAttrRecord::Blank());
            window_.Count = 0;
        }
        r.CellFlags &= static_cast<uint16_t>(~(0x4 | cell_flag::kWriteBack | 0x10));
    }
    FlowStates.clear();
    if (CellsMoved && CharRunCache) CharRunCache->ValidThrough = kNoPosition;
    // The next line starts after the row's end code.
    const int32_t result = cells.empty() ? next : std::min(cells.back()->TextEnd, TextEnd()) + 1;
    const uint16_t end = CodeAt(result - 1);
    if (end == 12) line->Flags |= line_flag::kEndsAtCode12;
    if (end == 11) line->Flags |= line_flag::kEndsAtCode11;
    return result;
}

}  // namespace vlk
