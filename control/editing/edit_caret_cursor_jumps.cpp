// ICursor: the jumps to pages, rows, columns, texts and points, the marks and the jump-back
// point. Arguments come in 1-based and go to the caret 0-based; a missing one becomes -1, which
// every jump reads as "keep the caret's". A number below 0 names no page, row or column: the
// member refuses it before anything moves.

#include <optional>
#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/one_based_number.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// A mark argument that is neither a comment nor a mark number.
constexpr int32_t kBadMarkArgument = 0x01010001;

// Jump's Mode 2: the column is a display column; Scroll 2: the view does not scroll meanwhile.
constexpr int32_t kDisplayColumn = 2;
constexpr int32_t kNoScroll = 2;

// The caret's error for a page that does not exist.
constexpr int32_t kErrorNoPage = 104;

// Column kinds of the jump record.
constexpr int32_t kStandardColumn = 1;
constexpr int32_t kRecordedColumn = 3;

// Argument `index` resolved to a plain value (objects and references give their value).
void ReadArg(const CMacroArgs& args, uint32_t index, CMacroValue& out) {
    args.GetItemResolved(&out, index, kelto::macro_tag::kResolveAll);
}

bool IsNumber(const CMacroValue& value) {
    switch (value.GetType()) {
        case kelto::macro_type::kBool:
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
        case kelto::macro_type::kSingle:
        case kelto::macro_type::kDouble: return true;
        default: return false;
    }
}

bool IsText(const CMacroValue& value) { return value.GetType() == kelto::macro_type::kString; }

std::u16string TextOf(const CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

int32_t LongOf(const CMacroArgs& args, uint32_t index) {
    CMacroValue value;
    ReadArg(args, index, value);
    return value.GetType() == kelto::macro_type::kEmpty ? 0 : value.ToLong();
}

// A 1-based interface number as the caret's 0-based one: a missing or empty argument is -1; a
// negative number gives none.
std::optional<int32_t> ZeroBased(const CMacroArgs& args, uint32_t index) {
    return ZeroBasedIndex(LongOf(args, index));
}

// The page, row and column of a jump (the first three arguments), 0-based, or the caret's error
// for the first that names nothing: no such page, or a row or column that takes no caret.
struct JumpTarget {
    int32_t page = -1;
    int32_t row = -1;
    int32_t column = -1;
    int32_t error = 0;
};

JumpTarget ReadJumpTarget(const CMacroArgs& args) {
    const std::optional<int32_t> page = ZeroBased(args, 0);
    if (!page) return {.error = kErrorNoPage};
    const std::optional<int32_t> row = ZeroBased(args, 1);
    const std::optional<int32_t> column = ZeroBased(args, 2);
    if (!row || !column) return {.error = caret_error::kPlacementRefused};
    return {.page = *page, .row = *row, .column = *column};
}

// The last argument: a put's new value.
uint32_t LastIndex(const CMacroArgs& args) { return args.GetCount() > 0 ? args.GetCount() - 1u : 0u; }

// The engine's 16-bit number of the mark a 1-based number names (1 to 65535); none for 0 and
// for a number no mark can have, which the members answer alike (rather than taking its low
// 16 bits, which would name another mark).
std::optional<uint16_t> MarkNumberOf(int32_t number) {
    if (number < 1 || number > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(number - 1);
}

// A refusal with the caret's error `error`: left on the error word, its code the result.
void AnswerRefusal(CEditCaret& caret, int32_t error, CMacroValue& result) {
    caret.SetError(error);
    result.SetLong(CEditCaret::ErrorToResult(error));
}

void SetText(CMacroValue& result, const std::u16string& text) {
    kelto::CMacroString holder;
    holder.AssignWide(text.c_str());
    result.SetString(holder);
}

}  // namespace

// ---- jumps ----

int32_t CEditCaret::JumpResult(int32_t moved) { return moved != 0 ? 0 : ErrorToResult(GetError()); }

void CEditCaret::PutPageProp(CMacroArgs& args, CMacroValue&) {
    const std::optional<int32_t> page = ZeroBased(args, LastIndex(args));
    if (!page) {
        SetError(kErrorNoPage);
        return;
    }
    SetError(0);
    static_cast<void>(Jump(*page, 0, -1, CJumpRecord{}));
}

void CEditCaret::CallJump(CMacroArgs& args, CMacroValue& result) {
    CJumpRecord record;
    record.columnMode = LongOf(args, 3) == kDisplayColumn ? 1 : 0;
    record.noScroll = LongOf(args, 4) == kNoScroll ? 1 : 0;
    const JumpTarget target = ReadJumpTarget(args);
    if (target.error != 0) {
        AnswerRefusal(*this, target.error, result);
        return;
    }
    SetError(0);
    result.SetLong(JumpResult(Jump(target.page, target.row, target.column, record)));
}

void CEditCaret::CallXvlJump(CMacroArgs& args, CMacroValue& result) {
    CJumpRecord record;
    record.wrap = 1;
    const JumpTarget target = ReadJumpTarget(args);
    if (target.error != 0) {
        AnswerRefusal(*this, target.error, result);
        return;
    }
    SetError(0);
    result.SetLong(JumpResult(Jump(target.page, target.row, target.column, record)));
}

bool CEditCaret::CountsGridRows() const { return kind_ == caret_kind::kRuledLine; }

int32_t CEditCaret::JumpRecordedColumn(int32_t page, int32_t row, int32_t column) {
    // The column is computed with the caret as a text caret into a record, and the caret is
    // placed from the record afterwards in its own place kind.
    CColumnPlacement record;
    SetColumnPlacement(&record);
    CPlaceKindSwitch saved;
    SwitchPlaceKind(caret_kind::kText, saved);
    CJumpRecord jump;
    jump.columnKind = kRecordedColumn;
    const int32_t moved = Jump(page, row, column, jump);
    SetColumnPlacement(nullptr);
    SwitchPlaceKindBack(saved, false);
    if (!record.filled) return moved;
    return MoveTo(record.line, record.paragraph, -1, -1, 0, 1);
}

void CEditCaret::CallXvlV6Jump(CMacroArgs& args, CMacroValue& result) {
    const JumpTarget target = ReadJumpTarget(args);
    if (target.error != 0) {
        AnswerRefusal(*this, target.error, result);
        return;
    }
    SetError(0);
    if (CountsGridRows()) {
        result.SetLong(JumpResult(JumpRecordedColumn(target.page, target.row, target.column)));
        return;
    }
    CJumpRecord record;
    record.columnKind = kStandardColumn;
    result.SetLong(JumpResult(Jump(target.page, target.row, target.column, record)));
}

void CEditCaret::GetStandardColumnProp(CMacroArgs&, CMacroValue& result) {
    CPlaceKindSwitch saved;
    const bool grid = CountsGridRows();
    if (grid) SwitchPlaceKind(caret_kind::kText, saved);
    CColumnPlacement record;
    SetColumnPlacement(&record);
    // Kind 3 only computes: the column of the caret's line, recorded and not moved to.
    const int32_t line = JumpColumn(position_.Item, position_.Line, kRecordedColumn);
    SetColumnPlacement(nullptr);
    if (grid) SwitchPlaceKindBack(saved, false);
    if (line < 0) {
        result.MarkEmpty();
        return;
    }
    result.SetLong(line + 1);
}

void CEditCaret::PutStandardColumnProp(CMacroArgs& args, CMacroValue&) {
    const std::optional<int32_t> column = ZeroBased(args, LastIndex(args));
    if (!column) {
        SetError(caret_error::kPlacementRefused);
        return;
    }
    SetError(0);
    if (CountsGridRows()) {
        static_cast<void>(JumpRecordedColumn(-1, -1, *column));
        return;
    }
    static_cast<void>(JumpColumn(*column, position_.Line, kStandardColumn));
}

void CEditCaret::CallJumpText(CMacroArgs& args, CMacroValue& result) {
    const int32_t type = LongOf(args, 0);
    const std::optional<int32_t> page = ZeroBased(args, 1);
    if (!page) {
        AnswerRefusal(*this, caret_error::kPlacementRefused, result);  // no text to go to
        return;
    }
    SetError(0);
    result.SetLong(JumpResult(JumpText(type, *page)));
}

void CEditCaret::CallSaveJumpBack(CMacroArgs&, CMacroValue& result) {
    SetError(0);
    result.SetLong(JumpResult(SaveJumpBack()));
}

void CEditCaret::CallJumpPosition(CMacroArgs& args, CMacroValue& result) {
    CMacroValue x;
    CMacroValue y;
    ReadArg(args, 0, x);
    ReadArg(args, 1, y);
    SetError(0);
    int32_t layoutX = 0;
    int32_t layoutY = 0;
    // A coordinate that is no number or lies beyond the layout's range hits no text block.
    if (!CoordinateToLayout(x.ToDouble(), layoutX) || !CoordinateToLayout(y.ToDouble(), layoutY)) {
        result.SetLong(ErrorToResult(kErrorNoLineLayout));
        return;
    }
    const std::optional<int32_t> page = ZeroBased(args, 2);
    if (!page) {
        AnswerRefusal(*this, kErrorNoPage, result);
        return;
    }
    result.SetLong(JumpResult(JumpPosition(layoutX, layoutY, *page)));
}

void CEditCaret::CallJumpParagraph(CMacroArgs& args, CMacroValue& result) {
    const std::optional<int32_t> forward = ZeroBased(args, 0);
    if (!forward) {
        AnswerRefusal(*this, caret_error::kPlacementRefused, result);
        return;
    }
    SetError(0);
    if (!SeekCaretPara()) {
        result.SetLong(ErrorToResult(GetError()));
        return;
    }
    CParaCursor& cursor = GetCursor();
    // Whole paragraphs forward from the caret's, stopping at the last one.
    int32_t line = cursor.GetGroupFirstPara();
    for (int32_t count = *forward; count > 0; --count) {
        if (cursor.SeekPara(line) != line) break;
        const int32_t next = cursor.GetGroupLastPara() + 1;
        if (next <= line || cursor.GetTable().EnsurePara(next) == 0 || cursor.SeekPara(next) != next) break;
        line = next;
    }
    bool openBefore = false;
    if (!OpenPlacement(openBefore)) {
        result.SetLong(static_cast<int32_t>(kRefusedWithRange));
        return;
    }
    const int32_t moved = MoveTo(0, line, -1, -1, 0, 1);
    ClosePlacement(0, openBefore);
    result.SetLong(JumpResult(moved));
}

void CEditCaret::CallJumpPoint(CMacroArgs& args, CMacroValue& result) {
    const int32_t x = LongOf(args, 0);
    const int32_t y = LongOf(args, 1);
    SetError(0);
    CParaCursor& cursor = GetCursor();
    CTextAccess& access = cursor.GetTextAccess();
    const int32_t page = vlk::PageAtPoint(access, GetPaperIndex(), x, y);
    CALayoutKey key;
    if (page < 0) {
        SetError(kErrorNoPage);
    } else if (BoxKeyAtPoint(access, page, x, y, key) == 0) {
        SetError(kErrorNoLineLayout);
    } else {
        result.SetLong(JumpResult(PlaceAtPoint(x, y, 0, 0)));
        return;
    }
    result.SetLong(ErrorToResult(GetError()));
}

void CEditCaret::GoToRangeEnd(bool end) {
    if (currentRange_ == nullptr || currentRange_->GetState() != CRangeUnit::kSetUp) return;
    // A rectangle's ends are corners of its box, not text positions: nothing to go to.
    if (currentRange_->GetRangeType() == CRangeUnit::kTypeRectangle) return;
    const CTextPos target = end ? currentRange_->GetEndPos() : currentRange_->GetStartPos();
    CEditLayoutState& state = root_.GetLayoutState();
    const CALayoutKey key = target.GetLayoutKey(state);
    if (key.Kind == 0 || GoToPage(key, target.ComputePage(state)) == 0) return;
    if (end && target.CharIndex >= 0) {
        static_cast<void>(MoveToCharIndex(target.CharIndex, 2, 1));
        return;
    }
    static_cast<void>(MoveTo(target.Item, target.Line, -1, -1, 2, 1));
}

void CEditCaret::CallStartOfRange(CMacroArgs&, CMacroValue&) { GoToRangeEnd(false); }

void CEditCaret::CallEndOfRange(CMacroArgs&, CMacroValue&) { GoToRangeEnd(true); }

// ---- the cursor's type ----

void CEditCaret::GetTypeProp(CMacroArgs&, CMacroValue& result) { result.SetLong(cursorType_ == 1 ? 2 : 1); }

void CEditCaret::PutTypeProp(CMacroArgs& args, CMacroValue&) {
    switch (LongOf(args, LastIndex(args))) {
        case 1:
            if (cursorType_ != 1) break;
            cursorType_ = 0;
            // The mode-7 cursor goes with its type.
            if (mode_ == caret_mode::kMode7 && modeObject_ != nullptr) {
                modeObject_->Finish();
                modeObject_.reset();
            }
            break;
        case 2:
            if (cursorType_ == 1) break;
            cursorType_ = 1;
            // A mode-7 object that cannot start is not kept.
            if (mode_ == caret_mode::kMode7 && modeObject_ == nullptr)
                static_cast<void>(EnterModeObject(caret_mode::kMode7));
            break;
        default: break;
    }
}

// ---- marks ----

void CEditCaret::StoreUndoStep() {
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) journal->StoreUndoStep();
}

void CEditCaret::CallMark(CMacroArgs& args, CMacroValue& result) {
    StoreUndoStep();
    CMacroValue number;
    ReadArg(args, 0, number);
    if (IsText(number)) {
        result.SetLong(static_cast<int32_t>(AddMark(TextOf(number))));
        return;
    }
    const std::optional<uint16_t> mark = MarkNumberOf(IsNumber(number) ? number.ToLong() : 0);
    if (!mark) {
        result.SetLong(kBadMarkArgument);
        return;
    }
    CMacroValue comment;
    ReadArg(args, 1, comment);
    const std::u16string text = comment.GetType() == kelto::macro_type::kEmpty ? std::u16string() : TextOf(comment);
    result.SetLong(static_cast<int32_t>(SetMark(*mark, text)));
}

void CEditCaret::CallCancelMark(CMacroArgs& args, CMacroValue& result) {
    StoreUndoStep();
    CMacroValue number;
    ReadArg(args, 0, number);
    if (IsText(number)) {
        result.SetLong(static_cast<int32_t>(RemoveMarkByComment(TextOf(number))));
        return;
    }
    if (!IsNumber(number)) {
        result.SetLong(kBadMarkArgument);
        return;
    }
    const std::optional<uint16_t> mark = MarkNumberOf(number.ToLong());
    SetError(0);
    if (!mark) {
        result.SetLong(ErrorToResult(GetError()));
        return;
    }
    result.SetLong(JumpResult(RemoveMark(*mark)));
}

void CEditCaret::CallJumpMark(CMacroArgs& args, CMacroValue& result) {
    CMacroValue number;
    ReadArg(args, 0, number);
    if (IsText(number)) {
        uint16_t found = 0;
        const uint32_t code = FindMarkByComment(TextOf(number), found);
        result.SetLong(static_cast<int32_t>(code != 0 ? code : JumpMark(found)));
        return;
    }
    if (!IsNumber(number)) {
        result.SetLong(kBadMarkArgument);
        return;
    }
    const std::optional<uint16_t> mark = MarkNumberOf(number.ToLong());
    if (!mark) {
        result.SetLong(static_cast<int32_t>(kMarksNotHere));
        return;
    }
    result.SetLong(static_cast<int32_t>(JumpMark(*mark)));
}

void CEditCaret::CallGetMark(CMacroArgs&, CMacroValue& result) {
    CRangeUnit caret;
    caret.Begin(CRangeUnit::kTypeCharacters, position_, position_);
    uint16_t number = 0;
    int32_t flag = 0;
    result.SetLong(GetMarkAt(caret, number, flag) != 0 ? number + 1 : 0);
}

void CEditCaret::CallGetMarkCount(CMacroArgs&, CMacroValue& result) { result.SetLong(GetMarkCount()); }

void CEditCaret::CallGetMarkComment(CMacroArgs& args, CMacroValue& result) {
    const std::optional<uint16_t> number = MarkNumberOf(LongOf(args, 0));
    std::u16string comment;
    if (!number || GetMarkComment(*number, comment, kMarkTextUnits) == 0) comment.clear();
    SetText(result, comment);
}

void CEditCaret::CallGetMarkText(CMacroArgs& args, CMacroValue& result) {
    const std::optional<uint16_t> number = MarkNumberOf(LongOf(args, 0));
    std::u16string text;
    if (!number || GetMarkText(*number, text, kMarkTextUnits) <= 0) text.clear();
    SetText(result, text);
}

void CEditCaret::CallGetMarkList(CMacroArgs& args, CMacroValue& result) {
    result.MakeArray();
    if (GetMarkCount() <= 0) return;
    kelto::MacroArray& list = *result.GetArray();
    std::u16string comment;
    if (GetMarkListEntry(LongOf(args, 0), comment, kMarkTextUnits) == 0) return;
    int32_t index = 0;
    // The list cannot hold more entries than the table has marks.
    for (const int32_t count = GetMarkCount(); index < count; ++index) {
        SetText(list.Slot(index), comment);
        if (GetMarkListComment(comment, kMarkTextUnits) == 0) break;
    }
}

}  // namespace vlk
