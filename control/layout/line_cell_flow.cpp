// The flow of each cell's text while a table line is filled: a cell's segment takes the cell's
// text in this line and, when room is left, goes on with the cell's text in the row lines below
// (the same visual cell in the following table lines). Settling moves the text taken that way
// into this line afterwards (line_row_settle.cpp).

#include <algorithm>

#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"

namespace vlk {

int CALineTable::PrepareCells(int32_t k) {
    CellLine = k;
    CellsMoved = 0;
    CellPartEnd = -1;
    CellTextDone = 0;
    CALayoutLine* line = GetLine(k);
    if (line == nullptr || !line->Cells) return 0;
    (void)BuildFlowStates(k);
    auto& cells = line->Cells->Cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        CALineCell& cell = *cells[i];
        cell.CellFlags &= static_cast<uint16_t>(~(cell_flag::kEndsWithBreak | cell_flag::kFinished));
        const bool noText = cell.TextStart >= cell.TextEnd;
        // A cell that gets no room in this line starts in its next row line.
        const bool covered = (cell.CellFlags & cell_flag::kNoSegment) && noText;
        if (covered || cell.LeftColumn >= cell.RightColumn) {
            (void)NextCellRowLine(static_cast<int32_t>(i));
            if (covered) (void)GetCellNextStart(static_cast<int32_t>(i));
        }
    }
    return 1;
}

CALineCell* CALineTable::GetFlowCell(int32_t cell, int32_t rowLine) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return nullptr;
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    if (rowLine < 0 || rowLine >= state.RowLineCount()) return nullptr;
    ++CellPartsRead;
    CALayoutLine* line = GetLine(CellLine + rowLine);
    if (line == nullptr || !line->Cells) return nullptr;
    if (rowLine >= state.ListedCount()) return TailPart(*line);
    const size_t index = state.RowLineCells[static_cast<size_t>(rowLine)];
    return index < line->Cells->Cells.size() ? line->Cells->Cells[index].get() : nullptr;
}

int32_t CALineTable::NextCellRowLine(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return -1;
    CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    if (state.RowLineIndex >= state.RowLineCount()) return -1;
    state.Offset = 0;
    for (++state.RowLineIndex;; ++state.RowLineIndex) {
        // The row line after the linked ones is linked when the cell reaches it; the empty row
        // lines the line above found below are passed at once.
        const bool linksNext = state.RowLineIndex >= state.RowLineCount() && state.RowLineIndex == MatchedRowLines + 2;
        if (linksNext && PassEmptyTail(cell)) state.RowLineIndex = state.RowLineCount();
        if (state.RowLineIndex >= state.RowLineCount() &&
            (state.RowLineIndex != MatchedRowLines + 2 || !LinkNextRowLine(CellLine) ||
             state.RowLineIndex >= state.RowLineCount())) {
            state.RowLineIndex = state.RowLineCount();
            KeepEmptyTail(cell);
            return -1;
        }
        const CALineCell* part = GetFlowCell(cell, state.RowLineIndex);
        if (part == nullptr) return -1;
        // An empty part holds nothing visible: the walk goes on without reading the text.
        if (part->TextStart >= part->TextEnd) continue;
        int32_t entered = 0;
        const int32_t q = NextVisible(part->TextStart - 1, true, entered);
        if (q >= part->TextStart && q < part->TextEnd) {
            state.Offset = q - part->TextStart;
            return q;
        }
    }
}

int32_t CALineTable::GetCellTextStart(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return -1;
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    const CALineCell* part = GetFlowCell(cell, state.RowLineIndex);
    return part != nullptr ? part->TextStart + state.Offset : -1;
}

int32_t CALineTable::GetCellConsumed(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return 0;
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    int64_t consumed = 0;
    // The tail's parts hold no text.
    for (int32_t r = 0; r < state.RowLineIndex && r < state.ListedCount(); ++r) {
        const CALineCell* part = GetFlowCell(cell, r);
        if (part != nullptr) consumed += part->TextEnd - part->TextStart;
    }
    if (state.RowLineIndex < state.RowLineCount()) consumed += state.Offset;
    return static_cast<int32_t>(std::min<int64_t>(consumed, kNoPosition));
}

int32_t CALineTable::GetCellNextStart(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return -1;
    CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    const CALineCell* first = GetFlowCell(cell, 0);
    if (first == nullptr) return -1;
    if (const CALineCell* part = GetFlowCell(cell, state.RowLineIndex)) {
        // End marks before the text start belong to what follows, as at a line start.
        const int32_t at = part->TextStart + state.Offset;
        const int32_t back = std::max(NextLineStart(at), part->TextStart);
        state.Offset -= at - back;
    }
    return first->TextStart + GetCellConsumed(cell);
}

int32_t CALineTable::GetCellEndPosition(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return -1;
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    const CALineCell* first = GetFlowCell(cell, 0);
    if (first == nullptr) return -1;
    if (state.RowLineIndex == 0) return first->TextStart + state.Offset;
    if (CellTextPending || CellsChanged) return first->TextEnd;
    if (state.RowLineIndex >= state.RowLineCount()) {
        const CALineCell* last = GetFlowCell(cell, state.RowLineCount() - 1);
        return last != nullptr ? last->TextEnd : first->TextEnd;
    }
    const CALineCell* part = GetFlowCell(cell, state.RowLineIndex);
    return part != nullptr ? part->TextStart + state.Offset : first->TextEnd;
}

int CALineTable::CellHasPendingText(int32_t cell) {
    if (!(CellTextPending || CellsChanged) || cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return 0;
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    for (int32_t r = 1; r < state.RowLineIndex && r < state.ListedCount(); ++r) {
        const CALineCell* part = GetFlowCell(cell, r);
        if (part != nullptr && part->TextStart < part->TextEnd) return 1;
    }
    const CALineCell* first = GetFlowCell(cell, 0);
    if (first != nullptr && !(first->CellFlags & cell_flag::kEndsWithBreak) && state.RowLineIndex < state.RowLineCount()) {
        for (int32_t r = 1; r < state.ListedCount(); ++r) {
            const CALineCell* part = GetFlowCell(cell, r);
            if (part != nullptr && part->LeftColumn < part->RightColumn) return 1;
        }
        if (TailSpansColumns(state)) return 1;
    }
    return state.Offset > 0 ? 1 : 0;
}

int32_t CALineTable::ContinueCellFlow(int32_t next) {
    if (CellLine < 0 || CellPartEnd < 0 || next < CellPartEnd) return next;
    const int32_t cell = CurrentCell;
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return next;
    CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    if (const CALineCell* part = GetFlowCell(cell, state.RowLineIndex)) state.Offset = part->TextEnd - part->TextStart;
    const int32_t partEnd = CellPartEnd;
    const int32_t q = NextCellRowLine(cell);
    if (q < 0) {
        CellTextDone = 1;
        return partEnd;
    }
    CellPartEnd = GetFlowCell(cell, state.RowLineIndex)->TextEnd;
    return q;
}

void CALineTable::TakeCellFlowTo(int32_t cell, int32_t pos) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return;
    CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    // The fill may have been cut back into an earlier row line of the cell.
    for (int32_t r = std::min(state.RowLineIndex, state.RowLineCount() - 1); r >= 0; --r) {
        const CALineCell* part = GetFlowCell(cell, r);
        if (part != nullptr && part->TextStart <= pos && pos <= part->TextEnd) {
            state.RowLineIndex = r;
            state.Offset = pos - part->TextStart;
            return;
        }
    }
}

int32_t CALineTable::FillCellSegment(CALayoutLine& line, int32_t segmentIndex) {
    CALineSegment& segment = line.Segments[static_cast<size_t>(segmentIndex)];
    const int32_t cell = segment.Cell;
    if (segment.IsSkipped() || cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return segment.StartPos;
    CALineCell& own = *line.Cells->Cells[static_cast<size_t>(cell)];
    CALineSettings settings;
    context_->ReadSettings(false, settings);
    segment.Align = own.Align >= 0 && own.Align <= 4 ? static_cast<uint16_t>(own.Align) : settings.Alignment;
    if (own.Align >= 0 && own.Align <= 4) segment.Flags |= segment_flag::kCellAlign;

    // The first segment keeps the line's start; the others start where their text does.
    const int32_t pos = GetCellTextStart(cell);
    if (segmentIndex > 0) segment.StartPos = pos < 0 ? own.TextEnd : pos;
    if (pos < 0) return own.TextEnd;
    if (segment.Right <= segment.Left) return pos;
    CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    const CALineCell* part = GetFlowCell(cell, state.RowLineIndex);
    CellPartEnd = part->TextEnd;
    CellTextDone = 0;
    CurrentCell = cell;
    if (state.RowLineIndex == 0 && state.Offset == 0) segment.Flags |= segment_flag::kCellTextStarts;
    int32_t entered = 0;
    Fill.Pos = ContinueCellFlow(NextVisible(pos - 1, true, entered));
    FillSegment = &segment;
    FillSegmentIndex = segmentIndex;
    if (!CellTextDone) {
        // The cell's flow may have moved the context: its run reads the settings where it starts.
        context_->ReadSettings(false, settings);
        (void)FillRun(line, segment, segmentIndex, settings);
    }
    if (CellTextDone) {
        state.EndSegment = segmentIndex;
        segment.Flags |= segment_flag::kCellTextEnds;
    } else {
        TakeCellFlowTo(cell, Fill.Pos);
    }
    if (segment.Flags & segment_flag::kEndsAtBreak) own.CellFlags |= cell_flag::kEndsWithBreak;
    CellPartEnd = -1;
    CellTextDone = 0;
    MarkSummarySeen(GetCellEndPosition(cell));
    return Fill.Pos;
}

}  // namespace vlk
