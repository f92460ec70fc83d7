// Settling a table line after it was filled: the text each cell's segment took from the row
// lines below moves up into the line's own part of the cell, the text a cell could not show
// moves down into its next row line, and a cell whose text overflows its only row line asks for
// a new row. Moves keep the total length of the row lines, so the lines after them do not move.

#include <algorithm>
#include <vector>

#include "control/layout/line_row_rules.h"
#include "control/layout/line_table.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {


void ShiftCell(CALineCell& cell, int32_t n, bool start, bool end) {
    if (start) cell.TextStart += n;
    if (end) cell.TextEnd += n;
}

// The last usable segment of a cell in a line; -1 when it has none.
int32_t LastSegmentOf(const CALayoutLine& line, int32_t cell) {
    for (size_t s = line.Segments.size(); s-- > 0;)
        if (line.Segments[s].Cell == cell && !line.Segments[s].IsSkipped()) return static_cast<int32_t>(s);
    return -1;
}

}  // namespace

int32_t CALineTable::InsertText(int32_t pos, int32_t count, const char16_t* units, const CTextAttrRecord* records) {
    if (store_ == nullptr || count <= 0 || pos < 0 || pos > TextEnd()) return 0;
    const int32_t done = records != nullptr ? store_->InsertCharsWithAttrs(pos, count, units, records)
                                            : store_->InsertChars(pos, count, units);
    if (CharRunCache) CharRunCache->ValidThrough = kNoPosition;
    DropEmptyTail();
    if (done == count) return count;
    if (done > 0) (void)store_->DeleteChars(pos, done);
    return 0;
}

int32_t CALineTable::DeleteText(int32_t pos, int32_t count) {
    if (store_ == nullptr || count <= 0 || pos < 0 || pos + static_cast<int64_t>(count) > TextEnd()) return 0;
    const int32_t done = store_->DeleteChars(pos, count);
    if (CharRunCache) CharRunCache->ValidThrough = kNoPosition;
    DropEmptyTail();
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
    if (rowLine >= FlowStates[static_cast<size_t>(cell)].ListedCount()) ListTail(cell);
    auto& cells = first->Cells->Cells;
    for (size_t i = static_cast<size_t>(cell); i < cells.size(); ++i)
        ShiftCell(*cells[i], n, i != static_cast<size_t>(cell), true);
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    for (int32_t r = 1; r <= rowLine && r < state.ListedCount(); ++r) {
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
    if (rowLine >= FlowStates[static_cast<size_t>(cell)].ListedCount()) ListTail(cell);
    // The segments of the later cells of the cell line start where their text now stands.
    for (size_t s = 1; s < first->Segments.size(); ++s) {
        CALineSegment& segment = first->Segments[s];
        if (!segment.IsSkipped() && segment.Cell > cell) segment.StartPos += n;
    }
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    first->NextStart += rowLine >= 1 ? n : 0;
    for (int32_t r = 1; r <= rowLine && r < state.ListedCount(); ++r) {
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
    const int32_t last = LastSegmentOf(line, cell);
    if (last >= 0) line.Segments[static_cast<size_t>(last)].Flags |= segment_flag::kCellTextEnds;
}

void CALineTable::MarkRowLineChanged(int32_t lineIndex) {
    CALayoutLine* line = GetLine(lineIndex);
    if (line == nullptr) return;
    // The re-layout does not stop before it has built the line again.
    line->RepaintState = 2;
    line->Flags |= line_flag::kRelayoutPending;
}

namespace {

// A break a cell's text may end with; the codes that end a row (11, 12, 14) stand after it.
bool IsCellBreak(uint16_t code) { return layout_code::IsBreakCode(code) && code != 11 && code != 12 && code != 14; }

// The segments of a line after segment index start where their text now stands.
void ShiftSegmentsAfter(CALayoutLine& line, int32_t index, int32_t n) {
    for (size_t s = static_cast<size_t>(std::max(index + 1, 1)); s < line.Segments.size(); ++s)
        line.Segments[s].StartPos += n;
}

}  // namespace

CACellOverflowWatch& CellOverflowWatch() {
    static CACellOverflowWatch watch;
    return watch;
}

int32_t CALineTable::SettleExactFit(CALayoutLine& line, int32_t cell) {
    CALineCell& r = *line.Cells->Cells[static_cast<size_t>(cell)];
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    const int32_t at = r.TextEnd - 1;
    int32_t change = 0;
    if ((CellTextPending || CellsChanged || (r.CellFlags & cell_flag::kWriteBack)) && at >= r.TextStart &&
        IsCellBreak(CodeAt(at))) {
        if (DeleteText(at, 1) == 1) {
            ShiftFollowingLine(CellLine, at, -1);
            r.CellFlags = static_cast<uint16_t>((r.CellFlags & ~cell_flag::kEndsWithBreak) | cell_flag::kFinished);
            ShiftRowCells(cell, 0, -1);
            const int32_t end = state.EndSegment >= 0 ? state.EndSegment : LastSegmentOf(line, cell);
            ShiftSegmentsAfter(line, end, -1);
            if (end >= 0) {
                CALineSegment& segment = line.Segments[static_cast<size_t>(end)];
                segment.Flags = (segment.Flags & ~segment_flag::kEndsParagraph) | segment_flag::kCellTextEnds;
            }
            change = -1;
        }
    } else if (RowMayBeMade(cell)) {
        RowAction = 1;
        RowActionCell = cell;
    }
    r.ShiftedLength = r.TextEnd - r.TextStart;
    return change;
}

int32_t CALineTable::SplitCell(CALayoutLine& line, int32_t cell) {
    CALineCell& r = *line.Cells->Cells[static_cast<size_t>(cell)];
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    // The segments of the cell after its text ended start after what the later row lines hold.
    const int32_t beyond = GetCellConsumed(cell) - (r.TextEnd - r.TextStart);
    for (size_t s = static_cast<size_t>(state.EndSegment + 1); state.EndSegment >= 0 && s < line.Segments.size(); ++s) {
        if (line.Segments[s].Cell != cell) break;
        line.Segments[s].StartPos += beyond;
    }
    if (state.EndSegment < 0) return 0;
    const char16_t code = layout_code::kParagraphBreak;
    const int32_t at = r.TextEnd;
    if (InsertText(at, 1, &code, &CTextAttrRecord::Blank()) != 1) return 0;
    ShiftRowCells(cell, 0, 1);
    ShiftSegmentsAfter(line, state.EndSegment, 1);
    ShiftFollowingLine(CellLine, at, 1);
    CALineSegment& segment = line.Segments[static_cast<size_t>(state.EndSegment)];
    segment.Flags = (segment.Flags | segment_flag::kEndsParagraph) & ~segment_flag::kEndsAtLineBreak;
    r.CellFlags |= cell_flag::kEndsWithBreak;
    return 1;
}

void CALineTable::MoveCellTextBack(int32_t cell) {
    CALineCell& r = *GetFlowCell(cell, 0);
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    // The tail's parts hold no text to move.
    const int32_t last = std::min(state.RowLineIndex, state.ListedCount() - 1);
    for (int32_t k = 1; k <= last; ++k) {
        const CALineCell* part = GetFlowCell(cell, k);
        if (part == nullptr) break;
        const int32_t n = k < state.RowLineIndex ? part->TextEnd - part->TextStart : state.Offset;
        if (n <= 0) continue;
        const int32_t from = part->TextStart;
        const int32_t to = r.TextEnd;
        MoveTrackedCell(cell, k, to, from, n);
        if (MoveText(from, to, n) != n) break;
        ShiftRowCells(cell, k, n);
        (void)ShiftRowSegments(cell, n, k);
        CellsMoved = 1;
        MarkRowLineChanged(CellLine + k);
    }
}

int32_t CALineTable::CountFinishedCells(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return 0;
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    const int32_t rowLines = state.RowLineCount();
    int32_t count = 0;
    int32_t run = 1;
    bool endedWithBreak = false;
    for (int32_t k = 0; k < state.ListedCount(); ++k) {
        const CALineCell* part = GetFlowCell(cell, k);
        if (part == nullptr) return count;
        const bool last = k == rowLines - 1;
        if (part->TextStart < part->TextEnd) {
            count += run;
            run = 1;
            endedWithBreak = (part->CellFlags & cell_flag::kEndsWithBreak) != 0;
        } else if (part->CellFlags & cell_flag::kNoSegment) {
            ++run;
            if (last && endedWithBreak) ++count;
        } else if ((last && endedWithBreak) || (k == 0 && (part->CellFlags & cell_flag::kStartsHere))) {
            count += run;
            run = 1;
        }
    }
    if (state.TailLines > 0) {
        // The tail's parts hold no text: those without a segment lengthen the run, and its last
        // part ends it after a break.
        run += TailNoSegmentParts(state, 0);
        const bool lastHasNoSegment = TailNoSegmentParts(state, rowLines - 1) > 0;
        if (endedWithBreak) count += lastHasNoSegment ? 1 : run;
    }
    return count;
}

void CALineTable::UpdateCellFlags(int32_t cell) {
    CALineCell* r = GetFlowCell(cell, 0);
    if (r == nullptr) return;
    const int32_t finished = CountFinishedCells(cell);
    if (r->RowLine == CellLine) {
        r->CellFlags = static_cast<uint16_t>((r->CellFlags | cell_flag::kStartsHere) & ~cell_flag::kOpen);
    } else if (finished < 1) {
        r->CellFlags |= cell_flag::kOpen | cell_flag::kFinished;
    } else {
        r->CellFlags &= static_cast<uint16_t>(~cell_flag::kOpen);
    }
    if (r->CellFlags & cell_flag::kNoSegment) return;
    const int32_t k = FirstRowLineWithSegment(cell);
    CALineCell* part = k > 0 ? GetFlowCell(cell, k) : nullptr;
    if (part == nullptr) return;
    // The part below starts a paragraph of the cell exactly when this one ended with a break.
    part->CellFlags &= static_cast<uint16_t>(~(cell_flag::kStartsHere | cell_flag::kOpen));
    if (r->CellFlags & cell_flag::kEndsWithBreak) part->CellFlags |= cell_flag::kStartsHere;
    if (k >= finished) part->CellFlags |= cell_flag::kOpen;
}

bool CALineTable::CheckRowMerge() {
    if (RowAction != 0 || rowRules_ == nullptr || !rowRules_->AllowsTableEdits()) return false;
    (void)ReadColumnFlags(CellLine);
    const bool ruleForbids = std::any_of(ColumnFlags.begin(), ColumnFlags.end(),
                                         [](uint16_t w) { return (w & column_flag::kNoRowMerge) != 0; });
    FreeColumnFlags();
    if (ruleForbids) return false;
    bool longMergeCell = false;
    bool closedUnfinished = false;
    for (int32_t i = 0; i < static_cast<int32_t>(FlowStates.size()); ++i) {
        const CALineCell* r = GetFlowCell(i, 0);
        if (r == nullptr) return false;
        const int32_t rowLines = FlowStates[static_cast<size_t>(i)].RowLineCount();
        if (rowLines < 4 && CountFinishedCells(i) == rowLines) return false;
        if ((r->CellFlags & cell_flag::kMergeCheck) && rowLines > 2) longMergeCell = true;
        const bool finishedOverSeveral = (r->CellFlags & cell_flag::kFinished) && rowLines > 1;
        if (!finishedOverSeveral && !(r->CellFlags & cell_flag::kOpen)) closedUnfinished = true;
    }
    return !(longMergeCell && closedUnfinished);
}

int32_t CALineTable::SettleRowLine(int32_t next) {
    CALayoutLine* line = GetLine(CellLine);
    if (line == nullptr || !line->Cells) return next;
    auto& cells = line->Cells->Cells;
    const int32_t count = std::min(static_cast<int32_t>(cells.size()), static_cast<int32_t>(FlowStates.size()));
    const bool pending = CellTextPending || CellsChanged;
    CACellOverflowWatch& watch = CellOverflowWatch();
    bool mergeCheck = false;
    const bool newRow = CellLine == NewRowLine;
    if (newRow) NewRowLine = -1;
    for (int32_t i = 0; i < count; ++i) {
        CALineCell& r = *cells[static_cast<size_t>(i)];
        CACellFlowState& state = FlowStates[static_cast<size_t>(i)];
        const int32_t length = r.TextEnd - r.TextStart;
        if ((r.CellFlags & cell_flag::kEndsWithBreak) && state.RowLineCount() == 1 && GetCellConsumed(i) == length) {
            (void)SettleExactFit(*line, i);
        } else if (state.RowLineIndex >= 1) {
            // The segment took text of the row lines below. A new row's empty cell takes it up
            // whatever else is pending: the row was made to give that text room, and leaving the
            // text below would have the row line under it overflow again.
            if (CellHasPendingText(i) && !(newRow && length == 0)) (void)SplitCell(*line, i);
            else MoveCellTextBack(i);
            r.ShiftedLength = r.TextEnd - r.TextStart;
        } else if (watch.State != CACellOverflowWatch::kOff && state.Offset < length) {
            // The calculation learns where the cell's room ends instead of the text moving.
            watch.Position = r.TextStart + state.Offset;
            watch.State = CACellOverflowWatch::kOverflowed;
            r.ShiftedLength = state.Offset;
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
                    if (r.CellFlags & cell_flag::kEndsWithBreak) {
                        (void)SettleExactFit(*line, i);
                    } else {
                        r.CellFlags |= cell_flag::kFinished;
                        MarkCellTextEnd(*line, i);
                    }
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
            r.ShiftedLength = std::min(state.Offset, r.TextEnd - r.TextStart);
        }
        if (state.EndSegment >= 0) r.CellFlags |= cell_flag::kFinished;
        UpdateCellFlags(i);
        const int32_t rowLines = state.RowLineCount();
        // Counted only where asked: the count reads every row line of the cell.
        const auto finished = [this, i] { return CountFinishedCells(i); };
        if (!pending && (r.CellFlags & cell_flag::kMergeCheck)) {
            const bool finishedHere = !(r.CellFlags & cell_flag::kNoSegment) && (r.CellFlags & cell_flag::kFinished);
            mergeCheck = mergeCheck || (finishedHere && rowLines > 1) || (rowLines < 3 && finished() < rowLines);
        }
        if (r.CellFlags & cell_flag::kWriteBack) {
            CCode48Item items(store_);
            const int32_t marker = r.TextStart - r.MarkerLength;
            const uint16_t flags = items.GetFlags(marker);
            const char16_t unit = static_cast<char16_t>(flags & ~cell_flag::kWriteBack);
            if (items.IsCode48At(marker) && unit != flags)
                (void)store_->SetCharsAndAttrs(marker + kCellMarkerFlagUnit, 1, &unit, &CTextAttrRecord::Blank());
        }
        r.CellFlags &= static_cast<uint16_t>(~(0x4 | cell_flag::kWriteBack | 0x10));
        // A caret at the end of a cell whose text goes on stands at the start of its next part.
        const CATrackedCell& t = TrackedCell;
        if (t.InCell() && t.CellLine + t.RowOffset == CellLine && r.RowLine == t.CellLine && r.Column == t.Column &&
            t.Offset == r.TextEnd - r.TextStart && rowLines > 1 && finished() > 1) {
            if (const int32_t k = FirstRowLineWithSegment(i); k > 0) {
                TrackedCell.RowOffset = CellLine + k - t.CellLine;
                TrackedCell.Offset = 0;
            }
        }
    }
    if (mergeCheck && CheckRowMerge()) RowAction = 2;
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
