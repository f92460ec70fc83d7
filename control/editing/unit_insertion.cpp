// One code unit with an attribute record of its own put in at the caret, by the insert mode:
// inserted, overwriting the element at the caret, or (third mode) refused.

#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/textstore/text_attr_record.h"
#include "platform/base/exceptions.h"

namespace vlk {

int CEditParaCursor::InsertUnitAtCaret(CEditCaret& caret, char16_t unit, const CTextAttrRecord& record) {
    FlushTypeAhead();
    if (CheckEditingAllowed() == 0) {
        state_.GetControl().Beep();
        return 0;
    }
    if (IsEditingDisapproved()) {
        SetEditError(edit_error::kEditingDisapproved);
        state_.GetControl().Beep();
        return 0;
    }
    const CEditBracket bracket(state_);
    try {
        // A selection the insertion replaces goes first; its undo step serves the insertion.
        const bool selectionCleared = caret.HasSelectionToReplace(0);
        if (selectionCleared && ClearSelectionForEdit(caret) == 0) return 0;
        if (PrepareCaret(caret) == 0) return 0;
        if (caret.GetCharIndex() < 0 || !IsCaretText(caret)) {
            SetEditError(edit_error::kCaretTextUnavailable);
            return 0;
        }
        const int32_t item = caret.GetLineInPara();
        const int32_t line = caret.GetParaIndex();
        SeekPara(line);
        int32_t atEnd = 0;
        const int32_t element = FirstStopElement(item, atEnd);
        if (CheckInsertUnit(item, line, element) == 0) {
            state_.GetControl().Beep();
            return 0;
        }
        if (!selectionCleared) {
            undelete_.Clear();
            StoreUndoForEdit();
        }
        return PutUnit(caret, item, line, unit, record, element);
    } catch (const plat::CException&) {
        SetEditError(edit_error::kLineUnavailable);
    } catch (const std::bad_alloc&) {
        SetEditError(edit_error::kNoMemory);
    }
    return 0;
}

int CEditParaCursor::CheckInsertUnit(int32_t item, int32_t line, int32_t element) {
    switch (GetInsertMode()) {
        case kInsertModeInsert: return CheckInsert(item, line, element);
        case kInsertModeOverwrite:
            SeekPara(line);
            if (IsCorrectionMode() && IsTextEndLine(item) != 0) return 1;
            return CheckOverwriteAt(item, line, element);
        default: return Refuse(edit_error::kUndeleteInsertMode);
    }
}

int CEditParaCursor::PutUnit(CEditCaret& caret, int32_t item, int32_t line, char16_t unit,
                             const CTextAttrRecord& record, int32_t element) {
    // The typing path's insertion and overwrite by place class: correction mode puts the unit
    // into the corrector's mark, an input field filters it.
    const char16_t units[1] = {unit};
    const CTextAttrRecord records[1] = {record};
    switch (GetInsertMode()) {
        case kInsertModeInsert: return InsertByClass(caret, item, line, units, records, element, true);
        case kInsertModeOverwrite: return OverwriteString(caret, item, line, units, records, element);
        default: return Refuse(edit_error::kUndeleteInsertMode);
    }
}

}  // namespace vlk
