// Delete and BackSpace in a line of a ruled-line table. The cells' texts lose elements as plain
// text does, but a row's end never goes and a page break that ends a row is released instead.
// Each change is laid out with its whole row; a single deletion inside one item waits in the
// pending-relayout range as fast typing does and repaints only the items of its cell, unless the
// cell took another number of row lines. The caret stays in the cell it stood in.

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_redraw.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

namespace {

// Row end codes that Delete releases rather than removes.
constexpr char16_t kRowPageBreak = 12;
constexpr char16_t kRowEnd11 = 11;
// More cells than a row line can hold: the search for the caret's cell ends there.
constexpr int32_t kMostCellsInLine = 4096;

}  // namespace

bool CEditParaCursor::ReleasesRowBreak(CEditCaret& caret, int32_t direction, int& result) {
    SeekPara(caret.GetParaIndex());
    if (direction != kDirectionDelete || IsKeisenPara() == 0) return false;
    const int32_t itemEnd = GetPosInLine(caret.GetLineInPara(), -1, false);
    const char16_t rowEnd = itemEnd > 0 ? BreakCodeAt(itemEnd - 1) : 0;
    if (rowEnd != kRowPageBreak && rowEnd != kRowEnd11) return false;
    result = SetPageBreakStep(caret, kReleasePageBreak);
    return true;
}

bool CEditParaCursor::IsFlaggedLineInside(int32_t item) {
    const int32_t last = GetLastLineIndex();
    for (int32_t i = std::max(item + 1, 0); i <= last; ++i) {
        if (IsLineFlagged400(i) != 0) return true;
    }
    return false;
}

bool CEditParaCursor::FindCellAround(int32_t line, int32_t position, int32_t& start, int32_t& end) {
    start = end = -1;
    CAAreaLayout* area = GetAreaLayout();
    if (area == nullptr || line < 0 || position < 0) return false;
    const CALineCellQueries& cells = area->CellsAt(line);
    for (int32_t index = 0; index < kMostCellsInLine && cells.CellAt(line, index) != nullptr; ++index) {
        const int32_t first = cells.GetCellTextStartAt(line, index);
        const int32_t last = cells.GetCellTextEndAt(line, index);
        if (first >= 0 && first <= position && position <= last) {
            start = first;
            end = last;
            return true;
        }
    }
    return false;
}

void CEditParaCursor::RelayoutAfterRemoval(int32_t line, RemovalReach reach) {
    const bool keepsParagraphs = reach == RemovalReach::kOwnParagraph;
    switch (rowRelayout_) {
        case RowRelayout::kDeferred:
            if (keepsParagraphs) {
                SeekPara(line);
                pendingRelayout_.Add(*this, line);
                return;
            }
            [[fallthrough]];
        case RowRelayout::kWholeRow: static_cast<void>(RelayoutParasKeisen(line, keepsParagraphs ? line : -1)); return;
        case RowRelayout::kPlain:
            if (reach == RemovalReach::kJoinedParagraphs) {
                static_cast<void>(RelayoutJoinedParas(line));
                return;
            }
            static_cast<void>(RelayoutParas(line, keepsParagraphs ? line : -1));
            return;
    }
}

int CEditParaCursor::DeleteInKeisen(CEditCaret& caret, int32_t count, int32_t direction) {
    const int32_t line = caret.GetParaIndex();
    const int32_t item = caret.GetLineInPara();
    int32_t cellStart = -1;
    int32_t cellEnd = -1;
    SeekPara(line);
    static_cast<void>(FindCellAround(line, caret.GetCharIndex(), cellStart, cellEnd));
    CEditRedrawHints hints{};
    hints.RuledLine = 1;
    hints.FullLines = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(*this, line, item, hints, pendingRelayout_.HasPending());
    // One element in insert mode on an item that holds no break stays inside its item.
    SeekPara(line);
    const int32_t itemEnd = GetPosInLine(item, -1, false);
    const bool single = count == 1 && GetInsertMode() == kInsertModeInsert && itemEnd > 0 && BreakCodeAt(itemEnd - 1) == 0;
    if (single) {
        hints.DeferredRelayout = 1;
        if (!IsFlaggedLineInside(item)) hints.Widen = 1;
    }
    int32_t done = 0;
    {
        const CRowRelayoutScope relayout(*this, single ? RowRelayout::kDeferred : RowRelayout::kWholeRow);
        while (done < count && DeleteOneElement(caret, direction) != 0) {
            ++done;
            // In the third insert mode nothing changes: one checked element answers for all.
            if (GetInsertMode() == kInsertModeNeither) break;
        }
    }
    if (done == 0) {
        FlushPendingRelayout(caret);
        return 0;
    }
    // A step that left the caret before its cell's text puts it back at the cell's start.
    if (cellStart >= 0 && caret.GetCharIndex() < cellStart && caret.GetCharIndex() >= 0) {
        PlaceCaretAfterKeisenEdit(caret, cellStart, cellStart);
    }
    const int32_t caretLine = caret.GetParaIndex();
    SeekPara(line);
    const bool shown = caretLine >= 0 && GetTable().IsShown(caretLine, state_.IsDraftView()) != 0;
    bool boxChanged = false;
    if (hints.DeferredRelayout != 0 &&
        (caretLine != line || !shown || tracker.LayoutChanged(*this, line, item, hints, boxChanged))) {
        hints.DeferredRelayout = 0;
    }
    if (hints.DeferredRelayout == 0) {
        hints.RedrawToEnd = 1;
        hints.RuledLine = 0;
        FlushPendingRelayout(caret);
    }
    caret.HideCaret();
    if (!shown) ReplaceCaretAfterEdit(caret);
    tracker.Finish(*this, hints, hints.DeferredRelayout != 0 ? line : caret.GetParaIndex(),
                   hints.DeferredRelayout != 0 ? caret.GetLineInPara() : -1);
    caret.ShowCaret();
    return 1;
}

void CEditParaCursor::PlaceCaretAfterKeisenEdit(CEditCaret& caret, int32_t cellStart, int32_t index) {
    const int32_t line = SeekCharIndex(index);
    if (line >= 0 && GetTable().IsShown(line, state_.IsDraftView()) != 0) {
        static_cast<void>(caret.MoveToCharIndexQuiet(index));
        return;
    }
    // The index left the shown lines: the same offset into the cell, as far as its text reaches.
    const int32_t cellLine = SeekCharIndex(cellStart);
    int32_t start = -1;
    int32_t end = -1;
    if (cellLine >= 0 && FindCellAround(cellLine, cellStart, start, end)) {
        static_cast<void>(caret.MoveToCharIndexQuiet(std::clamp(index, start, end)));
        return;
    }
    ReplaceCaretAfterEdit(caret);
}

}  // namespace vlk
