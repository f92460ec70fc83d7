// The checks of the deletions at the caret: whether the element at a position may go (Delete,
// BackSpace), whether the caret's line may go (DeleteLine), whether the caret's line may lose
// its part before or after the caret (DeleteLeft, DeleteRight) and whether a page break may be
// set or released there. Each keeps the current line and leaves its refusal code.

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_para_cursor.h"
#include "control/layout/line_records.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

constexpr int32_t kTextLine = 0xFFFF;
// The item-line mark of a line that DeleteLine never removes.
constexpr int32_t kAreaLine16 = 16;
// Break codes with their own rules: a page break, a break that Delete never removes.
constexpr char16_t kPageBreakCode = 12;
constexpr char16_t kFixedBreakCode = 13;
// The character class of a break (ClassifyCode).
// Correction marks: an insertion mark and a deletion mark.
constexpr int32_t kInsertionMarkKind = 65;
constexpr int32_t kDeletionMarkKind = 66;
// The fields whose deletion the host is asked about, with the question.
constexpr int32_t kFootnoteKind = 14;
constexpr int32_t kKind25Field = 25;
constexpr uint32_t kFootnoteDeleteQuestion = 0x01011BBC;
constexpr uint32_t kKind25DeleteQuestion = 0x0101235A;
constexpr int32_t kQuestionButtons = 1;
constexpr int32_t kAnswerDelete = 5;

// Restores the cursor's current line when a check ends.
class KeptLine {
public:
    explicit KeptLine(CParaCursor& cursor) : cursor_(cursor), line_(cursor.GetCurrentPara()) {}
    ~KeptLine() {
        if (line_ >= 0) static_cast<void>(cursor_.SeekPara(line_));
    }
    KeptLine(const KeptLine&) = delete;
    KeptLine& operator=(const KeptLine&) = delete;

private:
    CParaCursor& cursor_;
    int32_t line_;
};

}  // namespace

int CEditParaCursor::Refuse(int32_t code) {
    SetEditError(code);
    return 0;
}

char16_t CEditParaCursor::BreakCodeAt(int32_t position) {
    char16_t unit = 0;
    if (ReadChars(position, 1, &unit) != 1) return 0;
    int32_t length = 0;
    int32_t unitClass = -1;
    return ClassifyItemAt(position, length, unitClass) == -1 && unitClass == CEditParaCursor::kUnitClassBreak ? unit : 0;
}

int CEditParaCursor::CheckDelete(int32_t item, int32_t line, int32_t element, int32_t position, int32_t end,
                                 bool asks) {
    const KeptLine kept(*this);
    if (CheckPosition(item, line, element, 1) == 0) return 0;
    SeekPara(line);
    return CheckDeleteAt(item, line, element, position, end, asks);
}

int CEditParaCursor::CheckDeleteAt(int32_t item, int32_t line, int32_t element, int32_t position, int32_t end,
                                   bool asks) {
    if (IsLineValid(item) == 0) return Refuse(edit_error::kInvalidItem);
    if (IsLineContinued(item) != 0 && element == GetLineItemCount(item)) return Refuse(edit_error::kContinuedItemEnd);
    if (GetParaTextId() != kTextLine) return Refuse(edit_error::kItemLine);
    if (IsLineFlagged400(item) != 0) return Refuse(edit_error::kFlaggedItem);
    if (IsFieldMode() && !IsInInputField(item, element)) return Refuse(edit_error::kOutsideInputField);
    if (const char16_t code = BreakCodeAt(position); code != 0) return CheckBreakDelete(item, line, element, code);
    if (LineHasItems(item) != 0) {
        const int32_t before = FieldKindBefore(item, element);
        if (before == kDeletionMarkKind || (before == kInsertionMarkKind && !IsCorrectionMode())) {
            return Refuse(edit_error::kCorrectionRefused);
        }
        // Correction mode keeps deleted text in deletion marks: its own deletion decides.
        if (IsCorrectionMode()) return 0;
    }
    // The fields of the element: an element the caret passes whole may hold several.
    for (int32_t at = position; at < end;) {
        int32_t length = 0;
        int32_t unitClass = 0;
        const int32_t type = ClassifyItemAt(at, length, unitClass);
        if (type == item_type::kField) {
            if (const int checked = CheckFieldDelete(at, asks); checked <= 0) return checked;
        }
        at += length > 0 ? length : 1;
    }
    return 1;
}

int CEditParaCursor::CheckFieldDelete(int32_t position, bool asks) {
    if (IsFieldDeletable(position) == 0) return Refuse(edit_error::kElementKept);
    const int32_t kind = FieldKindAt(position);
    if (!asks || IsCorrectionMode() || (kind != kFootnoteKind && kind != kKind25Field)) return 1;
    const uint32_t question = kind == kFootnoteKind ? kFootnoteDeleteQuestion : kKind25DeleteQuestion;
    if (state_.GetControl().FireInquireInstruction(question, kQuestionButtons) == kAnswerDelete) return 1;
    SetEditError(edit_error::kElementKept);
    return -1;
}

int CEditParaCursor::CheckBreakDelete(int32_t item, int32_t line, int32_t element, char16_t code) {
    if (GetInsertMode() == kInsertModeOverwrite || code == kFixedBreakCode) return Refuse(edit_error::kFixedBreak);
    // A break before a hidden line stays, unless it is the break after a correction insertion
    // mark that correction mode takes with it.
    const bool afterInsertionMark = element == 1 && IsCorrectionMode() && FieldKindBefore(item, 1) == kInsertionMarkKind;
    if (!afterInsertionMark && GetTable().IsBreakNotShown(item, line) != 0) {
        return Refuse(edit_error::kFixedBreak);
    }
    const bool keisen = IsKeisenPara() != 0;
    if (keisen && code == kPageBreakCode) return Refuse(edit_error::kKeisenItemKind);
    // A table row's end never goes: the text after it would run on in the row's last cell up to
    // the next row's end, and the table would lose its shape.
    if (keisen) return Refuse(edit_error::kJoinRefused);
    // A paragraph joins the line after it only when that line holds text of the same kind: an
    // item line never, a ruled-line row neither.
    CParaTable& table = GetTable();
    const int32_t next = line + 1;
    int32_t isLast = 0;
    if (item != 0 && table.IsPastEnd(next, isLast) == 0 &&
        (table.GetParaAreaId(next) != kTextLine || table.IsKeisenPara(next) != 0)) {
        return Refuse(edit_error::kJoinRefused);
    }
    return 1;
}

int CEditParaCursor::CheckDeleteLine(int32_t line, uint16_t textId) {
    const KeptLine kept(*this);
    if (CheckPosition(-1, line, 0, 0) == 0) return 0;
    if (SeekPara(line) < 0) return Refuse(edit_error::kInvalidItem);
    if (GetParaTextId() == kAreaLine16) return Refuse(edit_error::kItemLine);
    // The text's last line stays when empty.
    if ((line > GetCurrentPara() || GetTable().IsTextLastPara(line)) && GetParaLength() <= 0) {
        return Refuse(edit_error::kInvalidItem);
    }
    const CALayoutLine* record = GetTable().GetParaLine(line);
    if (record != nullptr && (record->Flags & line_flag::kEndsAtCode13) != 0) return Refuse(edit_error::kFixedLine);
    // The first line of a box of the footnote text holds the box's start: it stays.
    if (textId == CDocTextStores::kFootnoteStoreId && record != nullptr && (record->Flags & line_flag::kBoxStart) != 0) {
        return Refuse(edit_error::kFootnoteFirstLine);
    }
    return 1;
}

int CEditParaCursor::CheckLineDelete(int32_t item, int32_t line, int32_t element) {
    const KeptLine kept(*this);
    if (CheckPosition(item, line, element, 1) == 0) return 0;
    if (SeekPara(line) < 0) return Refuse(edit_error::kInvalidItem);
    if (GetParaTextId() != kTextLine) return Refuse(edit_error::kItemLine);
    if (IsLineFlagged400(item) != 0) return Refuse(edit_error::kFlaggedItem);
    if (IsFieldMode() && !IsInInputField(item, element)) return Refuse(edit_error::kNeverInFieldMode);
    if (IsCorrectionMode()) return Refuse(edit_error::kCorrectionRefused);
    if (!IsNotValueField(item, element)) return Refuse(edit_error::kNextToValueField);
    return 1;
}

}  // namespace vlk
