// Correction marks at the caret: deleted text kept in deletion marks, and the accepting or
// cancelling of the mark the caret stands next to.
#include "control/core/shell/vireon_control.h"
#include "control/editing/correction_record.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// Character classes of ClassifyItemAt that a deletion mark takes: ordinary units and tabs.
constexpr int32_t kMarkClassOrdinary = 0;
constexpr int32_t kMarkClassTab = 2;

}  // namespace

int CEditParaCursor::MarkSpanDeleted(int32_t position, int32_t n, bool backward, int32_t& caretIndex) {
    caretIndex = -1;
    CTextFieldAccess* fields = GetTextAccessor() != nullptr ? GetTextAccessor()->GetFieldAccess() : nullptr;
    if (fields == nullptr || position < 0 || n < 1 || SeekCharIndex(position) < 0) {
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    // Fields, breaks and the text's end stay whole, and a mark goes into no field's text.
    bool plain = fields->FindEnclosingField(position) < 0;
    for (int32_t at = position; plain && at < position + n; ++at) {
        int32_t length = 0;
        int32_t cls = 0;
        plain = ClassifyItemAt(at, length, cls) < 0 && length == 1 && (cls == kMarkClassOrdinary || cls == kMarkClassTab);
    }
    if (!plain) {
        state_.GetControl().Beep();
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    const int32_t endingBefore = fields->FindFieldEndingAt(position, 0);
    const bool markBefore = endingBefore >= 0 && CorrectionKindAt(endingBefore) == CCorrectionRecord::kDeletionKind;
    const bool markAfter = CorrectionKindAt(position + n) == CCorrectionRecord::kDeletionKind;
    if (MarkCorrectionChars(position, n, kCorrectionDeletion) != n) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    int32_t mark = position;
    bool done = false;
    if (markAfter && (backward || !markBefore)) {
        done = AbsorbIntoField(position + n, n, 0, true) == n;
    } else if (markBefore) {
        mark = endingBefore;
        done = AbsorbIntoField(endingBefore, n, 1, true) == n;
    } else {
        done = InsertCorrectionDeletion(position, n, true) > 0;
    }
    if (!done) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    if (markAfter || markBefore) static_cast<void>(TouchCorrection(mark));
    caretIndex = backward ? mark : CorrectionCodeEnd(mark);
    return 1;
}

int CEditParaCursor::ResolveCorrectionAtCaret(CEditCaret& caret, bool accept) {
    return RunCaretEdit(caret, &CEditParaCursor::ResolveCorrectionStep, accept ? 1 : 0);
}

int CEditParaCursor::ResolveCorrectionStep(CEditCaret& caret, int32_t accept) {
    const int32_t index = caret.GetCharIndex();
    const int32_t mark = CorrectionMarkAround(index);
    if (mark < 0) return 0;
    const bool keepText = (CorrectionKindAt(mark) == CCorrectionRecord::kInsertionKind) == (accept != 0);
    const int32_t textLength = GetFieldParamTextLength(mark, 0);
    const bool caretAfter = mark < index;
    if (SeekCharIndex(mark) < 0 || ResolveCorrectionAt(mark, keepText, caret.GetInputStyleSource()) == 0) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    // The caret keeps its side of what the mark held.
    NotifyCaretText(caretAfter && keepText ? mark + textLength : mark);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

}  // namespace vlk
