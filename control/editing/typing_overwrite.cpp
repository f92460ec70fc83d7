// Overwrite mode: typed units replace the elements from the caret on, one element each.
#include <algorithm>
#include <new>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_redraw.h"
#include "control/editing/shown_text.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

constexpr int32_t kTextLineId = 0xFFFF;
// More cells than a row line can hold: the search for a cell ends there.
constexpr int32_t kMostCellsInRowLine = 4096;

// Where a row line's part of a cell ends for the overwrite: at the end of the text it shows, or,
// in the cell's last row line, at the next cell (a space the overwrite left belongs to the cell).
int32_t CellPartEnd(const CALineCellQueries& cells, CALineCellId cell, int32_t line) {
    const CALineCell* part = cells.FindCell(line, cell.RowLine, cell.Column);
    if (part == nullptr) return -1;
    if (cells.FindCell(line + 1, cell.RowLine, cell.Column) == nullptr) return part->TextEnd;
    return cells.GetCellTextEnd(cell.RowLine, cell.Column, line);
}

// The cell of a ruled-line row whose part in `line` holds the position .
CALineCellId FindCellOfPosition(const CALineCellQueries& cells, int32_t line, int32_t position) {
    for (int32_t index = 0; index < kMostCellsInRowLine; ++index) {
        const CALineCell* cell = cells.CellAt(line, index);
        if (cell == nullptr) break;
        if (cell->TextStart <= position && position < CellPartEnd(cells, CALineCellId{cell->RowLine, cell->Column}, line)) {
            return CALineCellId{cell->RowLine, cell->Column};
        }
    }
    return CALineCellId{};
}

// A place in a cell's text, counted over the text its row lines show, part after part.
struct CellTextPlace {
    int32_t position = -1;  // -1: the cell's text has no unit at that offset
    int32_t line = -1;      // the row line of the part
    int32_t partEnd = -1;   // the end of that part's shown text
};

// The offset of a position in the cell's text; -1 when no part holds it.
int32_t CellTextOffset(const CALineCellQueries& cells, CALineCellId cell, int32_t position) {
    int32_t offset = 0;
    for (int32_t line = cell.RowLine;; ++line) {
        const CALineCell* part = cells.FindCell(line, cell.RowLine, cell.Column);
        if (part == nullptr) return -1;
        const int32_t end = CellPartEnd(cells, cell, line);
        if (part->TextStart <= position && position < end) return offset + position - part->TextStart;
        offset += std::max(end - part->TextStart, 0);
    }
}

CellTextPlace CellTextPlaceAt(const CALineCellQueries& cells, CALineCellId cell, int32_t offset) {
    for (int32_t line = cell.RowLine; offset >= 0; ++line) {
        const CALineCell* part = cells.FindCell(line, cell.RowLine, cell.Column);
        if (part == nullptr) break;
        const int32_t end = CellPartEnd(cells, cell, line);
        const int32_t length = std::max(end - part->TextStart, 0);
        if (offset < length) return CellTextPlace{part->TextStart + offset, line, end};
        offset -= length;
    }
    return CellTextPlace{};
}

}  // namespace

int32_t CEditParaCursor::UnitClassAt(int32_t position) {
    int32_t length = 0;
    int32_t unitClass = -1;
    return position >= 0 && ClassifyItemAt(position, length, unitClass) == -1 ? unitClass : -1;
}

int CEditParaCursor::OverwriteAtCaret(CEditCaret& caret, std::span<const char16_t> units) {
    if (PrepareCaret(caret) == 0) return 0;
    const int32_t item = caret.GetLineInPara();
    const int32_t line = caret.GetParaIndex();
    const int32_t element = caret.GetPosExtra();
    std::vector<CTextAttrRecord> records;
    if (!MakeInputRecords(caret, units.size(), records)) return 0;
    // Overwritten text takes the script font of each unit's class, as inserted text does.
    caret.FillTypedRecords(units, records);
    const int result = OverwriteString(caret, item, line, units, records, element);
    if (result == 0) {
        state_.GetControl().Beep();
        RefreshImeContext();
    }
    return result;
}

int CEditParaCursor::OverwriteString(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                     std::span<const CTextAttrRecord> records, int32_t element) {
    if (!PassesFieldFilter(caret, item, line, element, units)) return 0;
    switch (GetPlaceClass(item, line, element)) {
        case kPlaceInputField: return OverwritePlain(caret, item, line, units, records, element, true);
        case kPlaceCorrection:
            // Correction mode records typed text instead of replacing any: only at the text's
            // end does the text take it, as a correction insertion.
            SeekPara(line);
            return IsTextEndLine(item) != 0 ? InsertWithCorrection(caret, item, line, units, element) : 0;
        case kPlaceKeisen: return OverwriteInKeisen(caret, item, line, units, records, element);
        default: return OverwritePlain(caret, item, line, units, records, element, false);
    }
}

int CEditParaCursor::OverwritePlain(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                    std::span<const CTextAttrRecord> records, int32_t element, bool fieldTail) {
    SeekPara(line);
    const int32_t fieldIndex = fieldTail && element >= 1 ? GetPosInLine(item, element - 1, false) : -1;
    CEditRedrawHints hints{};
    hints.FullLines = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(*this, line, item, hints, pendingRelayout_.HasPending());
    const int32_t index = OverwriteLoop(item, line, units, records, element);
    if (index < 0) return 0;
    caret.HideCaret();
    static_cast<void>(caret.MoveToCharIndexQuiet(index));
    const CEditPublic* root = state_.GetEditRoot();
    if (root == nullptr || !root->IsSingleKeyTyping()) hints.RedrawToEnd = 1;
    if (fieldTail) RefreshDocInfoFieldAt(fieldIndex);
    tracker.Finish(*this, hints, line, caret.GetParaIndex() == line ? item : -1);
    caret.ShowCaret();
    return 1;
}

int CEditParaCursor::OverwriteInKeisen(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                       std::span<const CTextAttrRecord> records, int32_t element) {
    SeekPara(line);
    int32_t cellStart = -1;
    int32_t cellEnd = -1;
    if (!FindCellAround(line, GetPosInLine(item, element, false), cellStart, cellEnd)) {
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    CEditRedrawHints hints{};
    hints.RuledLine = 1;
    hints.FullLines = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(*this, line, item, hints, pendingRelayout_.HasPending());
    int32_t index = -1;
    {
        const CRowRelayoutScope relayout(*this, RowRelayout::kWholeRow);
        index = OverwriteLoop(item, line, units, records, element, cellEnd);
    }
    if (index < 0) return 0;
    caret.HideCaret();
    PlaceCaretAfterKeisenEdit(caret, cellStart, index);
    if (caret.GetCharIndex() < index) RefreshImeContext();
    // The cell's items repaint, unless the cell took another number of row lines.
    bool boxChanged = false;
    const int32_t caretLine = caret.GetParaIndex();
    if (caretLine != line || tracker.LayoutChanged(*this, line, item, hints, boxChanged)) {
        hints.RedrawToEnd = 1;
        hints.RuledLine = 0;
        FlushPendingRelayout(caret);
    }
    tracker.Finish(*this, hints, hints.RuledLine != 0 ? line : caret.GetParaIndex(),
                   hints.RuledLine != 0 ? item : -1);
    caret.ShowCaret();
    return 1;
}

int32_t CEditParaCursor::OverwriteLoop(int32_t item, int32_t line, std::span<const char16_t> units,
                                       std::span<const CTextAttrRecord> records, int32_t element, int32_t cellEnd) {
    const int32_t count = static_cast<int32_t>(units.size());
    const int32_t shown = CountShownUnits(units.data(), count);
    const int32_t startElement = element;
    int32_t last = -1;
    int32_t done = 0;
    CALineCellId cell;
    int32_t cellOffset = 0;
    for (int32_t k = 0; k < shown && k < count; ++k) {
        if (CheckOverwriteAt(item, line, element) == 0) break;
        if (done == 0) {
            undelete_.Clear();
            StoreUndoForEdit();
        }
        if (cellEnd >= 0 && !FitsCell(item, line, element, units[static_cast<size_t>(k)], cellEnd)) break;
        int32_t index = -1;
        if (cellEnd >= 0 && cell.RowLine < 0) {
            SeekPara(line);
            if (!StartCellWalk(line, GetPosInLine(item, element, false), cell, cellOffset)) break;
        }
        if (OverwriteUnit(item, line, units[static_cast<size_t>(k)], records[static_cast<size_t>(k)], element, index) == 0) {
            break;
        }
        ++done;
        last = index + 1;
        // In a ruled-line row the units stay in the caret's cell and go on through its text in
        // the next row lines, which the relayout of each unit may wrap anew; the loop ends after
        // the cell's last unit. A space that a half-width unit left takes the next unit.
        if (cellEnd >= 0 && !NextUnitInCell(cell, cellOffset, last, cellEnd)) break;
        // The next unit goes over the element after the one overwritten, as long as it stands at
        // the same stop element of its item.
        if (SeekCharIndex(last) < 0) break;
        line = current_;
        item = FindLine(last, false, false);
        // The item that starts at the index, not the one that ends there.
        if (item >= 0 && GetPosInLine(item, 0, false) != last && GetPosInLine(item + 1, 0, false) == last) ++item;
        int32_t atEnd = 0;
        if (item < 0 || FirstStopElement(item, atEnd) != startElement) break;
    }
    if (done < shown) {
        state_.GetControl().Beep();
        RefreshImeContext();
    }
    return last;
}

bool CEditParaCursor::StartCellWalk(int32_t line, int32_t position, CALineCellId& cell, int32_t& offset) {
    CAAreaLayout* area = GetAreaLayout();
    if (area == nullptr) return false;
    const CALineCellQueries& cells = area->CellsAt(line);
    cell = FindCellOfPosition(cells, line, position);
    offset = cell.RowLine >= 0 ? CellTextOffset(cells, cell, position) : -1;
    return offset >= 0;
}

bool CEditParaCursor::NextUnitInCell(CALineCellId cell, int32_t& offset, int32_t& last, int32_t& partEnd) {
    CAAreaLayout* area = GetAreaLayout();
    if (area == nullptr) return false;
    const CALineCellQueries& cells = area->CellsAt(cell.RowLine);
    const CellTextPlace written = CellTextPlaceAt(cells, cell, offset);
    if (written.position < 0) return false;
    last = written.position + 1;
    ++offset;
    const CellTextPlace next = CellTextPlaceAt(cells, cell, offset);
    if (next.position < 0) return false;
    last = next.position;
    partEnd = next.partEnd;
    return true;
}

bool CEditParaCursor::FitsCell(int32_t item, int32_t line, int32_t element, char16_t unit, int32_t cellEnd) {
    SeekPara(line);
    const int32_t index = GetPosInLine(item, element, false);
    if (index < 0 || index >= cellEnd) return false;
    // A full-width unit over a half-width character takes the next column too: the cell's last
    // column has none to give.
    int32_t length = 0;
    return ClassifyUnitForOverwrite(unit) != kWidthFull || ClassifyOverwriteTarget(index, length) != kWidthHalf ||
           index + 1 < cellEnd;
}

int CEditParaCursor::CheckOverwriteAt(int32_t item, int32_t line, int32_t element) {
    const int32_t kept = current_;
    int32_t code = edit_error::kNone;
    if (CheckPosition(item, line, element, 1) == 0) {
        if (kept >= 0) SeekPara(kept);
        return 0;
    }
    SeekPara(line);
    if (GetTable().IsSkipped(line) != 0 || GetTable().IsShown(line, state_.IsDraftView()) == 0) {
        code = edit_error::kLineNotShown;
    } else if (element > GetLineItemCount(item)) {
        code = edit_error::kElementOutOfRange;
    } else if (IsLineUsableAny(item) == 0) {
        code = edit_error::kInvalidItem;
    } else if (IsLineExcluded(item) != 0 || UnitClassAt(GetPosInLine(item, 0, false)) == kUnitClassBreak) {
        code = edit_error::kFixedBreak;
    } else if (IsFieldMode() && !IsInInputField(item, element)) {
        code = edit_error::kOutsideInputField;
    } else if (GetParaTextId() != kTextLineId) {
        code = edit_error::kItemLine;
    } else if (IsLineFlagged400(item) != 0) {
        code = edit_error::kFlaggedItem;
    }
    if (kept >= 0) SeekPara(kept);
    if (code == edit_error::kNone) return 1;
    SetEditError(code);
    return 0;
}

int CEditParaCursor::OverwriteUnit(int32_t item, int32_t line, char16_t unit, const CTextAttrRecord& record,
                                   int32_t element, int32_t& index) {
    SeekPara(line);
    index = GetPosInLine(item, element, false);
    if (index < 0) {
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    // Only a plain unit is replaced: a break, the text's end mark and an in-text item stay whole.
    // A unit that frames items never replaces one: it would make a cut item of the text after it.
    const int32_t unitClass = UnitClassAt(index);
    if (unitClass < 0 || unitClass == kUnitClassBreak || unitClass == kUnitClassTextEnd || IsItemFrameUnit(unit)) {
        SetEditError(edit_error::kFixedBreak);
        return 0;
    }
    // A ruled-line row is laid out whole, from its first line.
    const bool row = rowRelayout_ != RowRelayout::kPlain;
    if (OverwriteElement(index, unit, record, !row) == 0) return 0;
    if (row) static_cast<void>(RelayoutParasKeisen(line, line));
    return 1;
}

}  // namespace vlk
