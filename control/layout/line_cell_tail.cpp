// The empty tail of a cell's flow: the row lines at the end of a cell whose parts hold no text,
// kept from the build of one table line for the build of the next. The free area right of a
// table is one open cell over all its rows; each row line's build would otherwise link and read
// every row line below it again. The tail's parts answer the flow's questions from a summary:
// they hold no text, a few have no segment, some span columns.

#include <algorithm>
#include <functional>

#include "control/layout/line_table.h"

namespace vlk {

namespace {

// Whether a descending list holds a line.
bool ListsLine(const std::vector<int32_t>& lines, int32_t line) {
    return std::binary_search(lines.begin(), lines.end(), line, std::greater<>());
}

// How many lines of a descending list lie in first..last.
int32_t CountLinesIn(const std::vector<int32_t>& lines, int32_t first, int32_t last) {
    const auto from = std::lower_bound(lines.begin(), lines.end(), last, std::greater<>());
    const auto to = std::upper_bound(lines.begin(), lines.end(), first, std::greater<>());
    return from < to ? static_cast<int32_t>(to - from) : 0;
}

bool IsEmptyPart(const CALineCell* part) { return part != nullptr && part->TextStart >= part->TextEnd; }

}  // namespace

CALineCell* CALineTable::TailPart(CALayoutLine& line) const {
    if (!line.Cells) return nullptr;
    for (const auto& part : line.Cells->Cells)
        if (IdentityKeyOf(*part) == EmptyTail.Identity) return part.get();
    return nullptr;
}

bool CALineTable::PassEmptyTail(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return false;
    CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    const CALineCell* own = GetFlowCell(cell, 0);
    const int32_t rowLine = state.RowLineCount();
    const int32_t line = CellLine + rowLine;
    const CAEmptyCellTail& tail = EmptyTail;
    // Found by the build of the line above with no line built, inserted or removed since but
    // this one, or by an earlier attempt of this build; the rows below were not read again and
    // the table wrote no text.
    const bool foundAbove = tail.FoundAt == CellLine - 1 && tail.Builds + 1 == LineBuildCount();
    const bool foundHere = tail.FoundAt == CellLine && tail.Builds == LineBuildCount();
    if (own == nullptr || state.TailLines > 0 || !tail.Holds(IdentityKeyOf(*own)) || !(foundAbove || foundHere) ||
        line < tail.First || line > tail.Last)
        return false;
    // Another cell still linked would be linked along the same row lines.
    for (size_t i = 0; i < FlowStates.size(); ++i)
        if (i != static_cast<size_t>(cell) && FlowStates[i].RowLineCount() == rowLine) return false;
    CALayoutLine* first = GetLine(line);
    CALayoutLine* last = GetLine(tail.Last);
    if (first == nullptr || last == nullptr || !IsEmptyPart(TailPart(*first)) || !IsEmptyPart(TailPart(*last))) return false;
    state.TailLines = tail.Last - line + 1;
    MatchedRowLines += state.TailLines;
    return true;
}

void CALineTable::KeepEmptyTail(int32_t cell) {
    const CALineCell* own = GetFlowCell(cell, 0);
    if (own == nullptr) return;
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    const int32_t count = state.RowLineCount();
    // The listed row lines before the tail that hold no text join it.
    int32_t first = state.ListedCount();
    while (first > 1 && IsEmptyPart(GetFlowCell(cell, first - 1))) --first;
    CAEmptyCellTail& tail = EmptyTail;
    const int64_t identity = IdentityKeyOf(*own);
    // A cell without an empty tail drops only its own: the tail another cell of the line found
    // (the open cell right of a table, past boxes closed off at each row) still holds.
    if (first >= count) {
        if (tail.Identity == identity) DropEmptyTail();
        return;
    }
    // The lines the kept tail described keep their entries; the others are read.
    int32_t readFrom = CellLine + count;
    if (state.TailLines > 0 && tail.Holds(identity)) {
        readFrom = std::min(tail.First, readFrom);
    } else {
        tail.NoSegmentLines.clear();
        tail.WideLines.clear();
    }
    const int32_t firstLine = CellLine + first;
    for (std::vector<int32_t>* lines : {&tail.NoSegmentLines, &tail.WideLines})
        while (!lines->empty() && lines->back() < firstLine) lines->pop_back();
    for (int32_t line = readFrom - 1; line >= firstLine; --line) {
        const CALineCell* part = GetFlowCell(cell, line - CellLine);
        if (part == nullptr) continue;
        if (part->CellFlags & cell_flag::kNoSegment) tail.NoSegmentLines.push_back(line);
        if (part->LeftColumn < part->RightColumn) tail.WideLines.push_back(line);
    }
    tail.Identity = identity;
    tail.First = firstLine;
    tail.Last = CellLine + count - 1;
    tail.FoundAt = CellLine;
    tail.Builds = LineBuildCount();
}

void CALineTable::ListTail(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return;
    CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    for (int32_t r = state.ListedCount(), end = state.RowLineCount(); r < end; ++r) {
        CALayoutLine* line = GetLine(CellLine + r);
        const CALineCell* part = line != nullptr ? TailPart(*line) : nullptr;
        size_t index = 0;
        if (part != nullptr)
            while (line->Cells->Cells[index].get() != part) ++index;
        // A line without the part (never once the tail holds) ends the cell's row lines there.
        if (part == nullptr) {
            state.TailLines = 0;
            return;
        }
        state.RowLineCells.push_back(static_cast<uint16_t>(std::min<size_t>(index, 0xFFFF)));
        --state.TailLines;
    }
    state.TailLines = 0;
}

int32_t CALineTable::FirstRowLineWithSegment(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(FlowStates.size())) return -1;
    const CACellFlowState& state = FlowStates[static_cast<size_t>(cell)];
    for (int32_t k = 1; k < state.ListedCount(); ++k) {
        const CALineCell* part = GetFlowCell(cell, k);
        if (part != nullptr && !(part->CellFlags & cell_flag::kNoSegment)) return k;
    }
    for (int32_t k = std::max(state.ListedCount(), 1); k < state.RowLineCount(); ++k)
        if (!ListsLine(EmptyTail.NoSegmentLines, CellLine + k)) return k;
    return -1;
}

int32_t CALineTable::TailNoSegmentParts(const CACellFlowState& state, int32_t from) const {
    if (state.TailLines <= 0) return 0;
    const int32_t first = CellLine + std::max(from, state.ListedCount());
    return CountLinesIn(EmptyTail.NoSegmentLines, first, CellLine + state.RowLineCount() - 1);
}

bool CALineTable::TailSpansColumns(const CACellFlowState& state) const {
    if (state.TailLines <= 0) return false;
    const int32_t first = CellLine + state.ListedCount();
    return CountLinesIn(EmptyTail.WideLines, first, CellLine + state.RowLineCount() - 1) > 0;
}

}  // namespace vlk
