#include "control/editing/column_cursor.h"

#include <array>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

constexpr char16_t kColumnBreakUnit = 11;
constexpr char16_t kParagraphEndUnit = 10;
// The break type whose unit is the column break.
constexpr int32_t kColumnBreakType = 3;
// The mark of a line that is no object line.
constexpr int32_t kTextLineMark = 0xFFFF;

CUndoJournal* JournalOf(CEditPublic& edit) { return edit.GetControl().GetUndoJournal(); }

}  // namespace

CColumnCursor::CColumnCursor(CEditPublic& edit) : CParaCursor(edit.GetLayoutState()), edit_(edit) {}

int32_t CColumnCursor::SeekPosition(const CTextPos& position) {
    const CALayoutKey key = position.GetLayoutKey(GetState());
    if (key.Kind == 0 || SeekLayoutKey(key, position.ComputePage(GetState())) == 0) return 0;
    return SeekPara(position.Line) == position.Line ? key.Kind : 0;
}

bool CColumnCursor::FirstItemEndsWithStop() {
    const int32_t elements = GetLineItemCount(0);
    return elements <= 0 || IsCaretStop(0, elements - 1) != 0;
}

bool CColumnCursor::CanHoldMarkerHere(int32_t kind) {
    int32_t isLast = 0;
    return kind == layout_kind::kBody && (IsPastEnd(isLast) != 0 || IsKeisenPara() == 0);
}

bool CColumnCursor::IsItemLine() { return GetParaTextId() != kTextLineMark; }

int32_t CColumnCursor::ColumnsAt(int32_t n) {
    const int32_t columns = edit_.GetLayoutManager().GetColumnCountAtLine(n);
    return columns > 0 ? columns : 1;
}

int32_t CColumnCursor::TestColumnsAt(const CTextPos& position) {
    const int32_t kind = SeekPosition(position);
    if (!CanHoldMarkerHere(kind) || GetParaTextId() == kColumnStartMarker || !FirstItemEndsWithStop()) {
        return kColumnsRefused;
    }
    return 0;
}

int32_t CColumnCursor::TestColumnsEndAt(const CTextPos& position, CTextPos& target) {
    target = position;
    const int32_t kind = SeekPosition(position);
    if (kind == 0) return kColumnsRefused;
    // A column marker at the line or among the item lines right before it is the one to end.
    int32_t found = position.Line;
    for (int32_t n = position.Line; n >= 0; --n) {
        if (SeekPara(n) != n) break;
        if (!IsItemLine()) {
            if (n != position.Line) break;
            continue;
        }
        const int32_t marker = GetParaTextId();
        if (marker == kColumnStartMarker || marker == kColumnEndMarker) {
            found = n;
            break;
        }
    }
    if (SeekPara(found) != found) return kColumnsRefused;
    target.Line = found;
    target.Item = 0;
    target.Element = 0;
    target.CharIndex = GetParaStart();
    // A marker line holds no caret stop; only a line of text must end its first item with one.
    const bool marker = IsItemLine();
    if (!CanHoldMarkerHere(kind) || (!marker && !FirstItemEndsWithStop())) return kColumnsRefused;
    return 0;
}

int32_t CColumnCursor::TestColumnBreakAt(const CTextPos& position) {
    if (SeekPosition(position) != layout_kind::kBody) return kBreakNotAtLineStart;
    if (ColumnsAt(position.Line) <= 1) return kBreakOutsideColumns;
    // A column break stands at the start of a line only.
    const int32_t at = GetPosInLine(position.Item, position.Element, false);
    if (at >= 0 && at != GetPosInLine(0, 0, false)) return kBreakNotAtLineStart;
    CEditParaCursor& cursor = edit_.GetEditCursor();
    if (cursor.CheckBreak(position.Item, position.Line, position.Element, CEditParaCursor::kBreakKind3) != 0) return 0;
    return cursor.GetError() == edit_error::kElementOutOfRange ? kBreakNotAtLineStart : kBreakRefused;
}

bool CColumnCursor::CheckExecutable(CEditPublic& edit, const CTextPos& position, int32_t command, int32_t& answer) {
    constexpr int32_t kTestColumns = 100;
    constexpr int32_t kTestColumnsEnd = 101;
    constexpr int32_t kTestColumnBreak = 102;
    CColumnCursor cursor(edit);
    CTextPos target;
    switch (command) {
        case kTestColumns: answer = cursor.TestColumnsAt(position); return true;
        case kTestColumnsEnd: answer = cursor.TestColumnsEndAt(position, target); return true;
        case kTestColumnBreak: answer = cursor.TestColumnBreakAt(position); return true;
        default: return false;
    }
}

bool CColumnCursor::WriteColumnMarker(int32_t value, int32_t& count) {
    count = 0;
    if (value > 0) return InsertItemParagraph(kColumnStartMarker, static_cast<uint32_t>(value), 0, nullptr, 0, &count) != 0;
    const int32_t marker = GetParaTextId();
    if (marker == kColumnStartMarker || marker == kColumnEndMarker) return RemoveItemParagraph() != 0;
    // A line outside every section ends none: nothing to do.
    if (ColumnsAt(GetCurrentPara()) <= 1) return true;
    return InsertItemParagraph(kColumnEndMarker, 0, 0, nullptr, 0, &count) != 0;
}

void CColumnCursor::TakeBack(int32_t from, int32_t n) {
    if (SeekPara(n) != n) return;
    const int32_t end = GetParaStart();
    if (from >= 0 && end > from) static_cast<void>(DeleteChars(from, end - from, true));
}

int CColumnCursor::InsertColumns(const CTextPos& position, int32_t value, int32_t& code) {
    code = 0;
    CTextPos target = position;
    if (value >= 1 && value <= kMostColumnsValue) {
        code = TestColumnsAt(position);
    } else if (value == 0) {
        code = TestColumnsEndAt(position, target);
    } else {
        code = kFailed;
    }
    if (code != 0) return 0;
    CUndoJournal* journal = JournalOf(edit_);
    if (journal != nullptr) journal->StoreUndoStep();
    const int32_t p = target.Line;
    int32_t inserted = 0;
    int32_t start = -1;
    bool written = SeekPara(p) == p && RebreakBefore(true, 0) != 0;
    if (written) {
        start = GetParaStart();
        written = start >= 0 && WriteColumnMarker(value, inserted);
    }
    if (written && SeekPara(p) == p && RelayoutParas(p, -1) != 0) {
        // The caret goes to the start of the text behind a new marker, or to where a removed
        // one stood.
        if (edit_.GetCaret().PlaceAtCharIndex(start + inserted, 0) == 0) {
            static_cast<void>(edit_.GetCaret().Reposition());
        }
        edit_.RedrawView(0);
        return 1;
    }
    // What went in is taken back and the step with it.
    if (written && inserted > 0) TakeBack(start, p + 1);
    if (journal != nullptr) journal->Clear();
    code = kFailed;
    return 0;
}

bool CColumnCursor::WriteColumnBreak(const CTextPos& position, int32_t& caretIndex) {
    const int32_t line = position.Line;
    caretIndex = -1;
    if (IsKeisenPara() == 0) {
        const int32_t at = GetPosInLine(position.Item, position.Element, false);
        std::array<char16_t, 1> unit{};
        // An empty paragraph: its own break becomes the column break.
        if (at < 0 || (ReadChars(at, 1, unit.data()) == 1 && unit[0] == kParagraphEndUnit && at == GetPosInLine(0, 0, false))) {
            return SetParaEndCode(kColumnBreakType) != 0;
        }
        std::array<CTextAttrRecord, 1> record{};
        edit_.GetCaret().FillInputRecords(record);
        int32_t placed = -1;
        const int32_t inserted = edit_.GetEditCursor().InsertBreakUnits(position.Item, line, position.Element,
                                                                        CEditParaCursor::kBreakKind3, record[0], placed);
        if (inserted <= 0) return false;
        // The caret goes with the text that the break sends to the next column; the lines from
        // the break on are laid out again, since the section's columns are balanced anew.
        caretIndex = placed + inserted;
        return SeekPara(line) == line && RelayoutParas(line, -1) != 0;
    }
    // A ruled-line paragraph: the break goes at the end of the line before it, or, after an item
    // line, at its own start.
    if (line <= 0 || SeekPara(line - 1) != line - 1) return false;
    if (IsKeisenPara() != 0 || !IsItemLine()) return SetParaEndCode(kColumnBreakType) != 0;
    if (SeekPara(line) != line) return false;
    return InsertChars(GetParaStart(), 1, &kColumnBreakUnit, true) == 1;
}

int CColumnCursor::InsertColumnBreak(const CTextPos& position, int32_t& code) {
    code = TestColumnBreakAt(position);
    if (code != 0) return 0;
    if (CUndoJournal* journal = JournalOf(edit_)) journal->StoreUndoStep();
    if (SeekPosition(position) != layout_kind::kBody) {
        code = kFailed;
        return 0;
    }
    const int32_t at = GetPosInLine(position.Item, position.Element, false);
    std::array<char16_t, 1> unit{};
    if (at >= 0 && ReadChars(at, 1, unit.data()) == 1 && unit[0] == kColumnBreakUnit) return 1;
    int32_t caretIndex = -1;
    if (!WriteColumnBreak(position, caretIndex)) {
        code = kFailed;
        return 0;
    }
    if (caretIndex < 0 || edit_.GetCaret().PlaceAtCharIndex(caretIndex, 0) == 0) {
        static_cast<void>(edit_.GetCaret().Reposition());
    }
    edit_.RedrawView(0);
    return 1;
}

}  // namespace vlk
