// Deletions at the caret: Delete, BackSpace, the line deletions, the empty line, Undelete, the
// release of a page break and the emptying of a field. The spans are found by the caret's own
// steps, so that a deletion removes exactly what the arrow keys step over (whole items, a
// line's break).

#include <algorithm>
#include <new>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Caret move codes.
constexpr int32_t kMoveRowEnd = 10;
constexpr int32_t kMoveRowStart = 11;
constexpr int32_t kMoveGroupEnd = 13;
constexpr int32_t kMoveGroupStart = 14;
constexpr int32_t kMoveCharForward = 39;
constexpr int32_t kMoveCharBack = 40;

// The undelete buffer's directions of removed runs; the line deletions keep nothing.
constexpr int32_t kDirectionBackspace = 0;
constexpr int32_t kDirectionDelete = 1;
constexpr int32_t kNotKept = -1;

// Function mode 6 selects frames: Delete goes to the selected frames.
constexpr int32_t kFrameSelectMode = 6;

constexpr char16_t kPageBreakUnit = 0x0C;
constexpr char16_t kParagraphBreakUnit = u'\n';

}  // namespace

int CEditParaCursor::DeleteAtCaret(CEditCaret& caret, int32_t count) {
    if (state_.GetControl().GetFunctionMode() == kFrameSelectMode) return DeleteSelectedFrames();
    return RunCaretEdit(caret, &CEditParaCursor::DeleteForwardStep, count);
}

int CEditParaCursor::DeleteSelectedFrames() {
    FlushTypeAhead();
    CEditPublic* root = state_.GetEditRoot();
    if (IsEditingDisapproved()) {
        SetEditError(edit_error::kEditingDisapproved);
        state_.GetControl().Beep();
        return 0;
    }
    if (root == nullptr || root->ControllerSite().DeleteSelectedFrames() == 0) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    return 1;
}

int CEditParaCursor::BackspaceAtCaret(CEditCaret& caret, int32_t count) {
    return RunCaretEdit(caret, &CEditParaCursor::BackspaceStep, count);
}

int CEditParaCursor::DeleteLineLeft(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::DeleteLineLeftStep, 0);
}

int CEditParaCursor::DeleteLineRight(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::DeleteLineRightStep, 0);
}

int CEditParaCursor::DeleteCaretLine(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::DeleteCaretLineStep, 0);
}

int CEditParaCursor::InsertEmptyLine(CEditCaret& caret, bool before) {
    return RunCaretEdit(caret, &CEditParaCursor::InsertEmptyLineStep, before ? 1 : 0);
}

int CEditParaCursor::UndeleteAtCaret(CEditCaret& caret, bool all) {
    return RunCaretEdit(caret, &CEditParaCursor::UndeleteStep, all ? 1 : 0);
}

int CEditParaCursor::ReleasePageBreakAtCaret(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::ReleasePageBreakStep, 0);
}

int CEditParaCursor::ClearFieldAtCaret(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::ClearFieldStep, 0);
}

int CEditParaCursor::RunCaretEdit(CEditCaret& caret, CaretEditStep step, int32_t value) {
    FlushTypeAhead();
    if (CheckEditingAllowed() == 0) {
        state_.GetControl().Beep();
        return 0;
    }
    const CEditBracket bracket(state_);
    try {
        if (PrepareCaret(caret) == 0) return 0;
        if (caret.GetCharIndex() < 0 || !IsCaretText(caret)) {
            SetEditError(edit_error::kCaretTextUnavailable);
            return 0;
        }
        if (IsEditingDisapproved()) {
            SetEditError(edit_error::kEditingDisapproved);
            state_.GetControl().Beep();
            return 0;
        }
        // The step opens while the caret stands where the edit began: an undo puts it back
        // there. A step that then changes nothing stays empty, and the journal drops it.
        StoreUndoForEdit();
        return (this->*step)(caret, value);
    } catch (const plat::CException&) {
        SetEditError(edit_error::kLineUnavailable);
    } catch (const std::bad_alloc&) {
        SetEditError(edit_error::kNoMemory);
    }
    return 0;
}

int32_t CEditParaCursor::IndexAfterMoves(CEditCaret& caret, std::initializer_list<int32_t> codes, int32_t count) {
    for (const int32_t code : codes) {
        bool stalled = false;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t before = caret.GetCharIndex();
            if (caret.Move(code, CEditCaret::kSelectPlain) == 0) break;
            // A wrapped line's end and the next line's start are one place: that step moved
            // nothing and does not count (a second such step in a row ends the walk).
            if (caret.GetCharIndex() == before) {
                if (stalled) break;
                stalled = true;
                --i;
            } else {
                stalled = false;
            }
        }
    }
    return caret.GetCharIndex();
}

int CEditParaCursor::RemoveSpan(CEditCaret& caret, int32_t start, int32_t end, int32_t direction, int32_t emptyCode) {
    if (end <= start || start < 0) {
        SetEditError(emptyCode);
        return 0;
    }
    if (IsCorrectionMode()) {
        SetEditError(edit_error::kCorrectionRefused);
        state_.GetControl().Beep();
        return 0;
    }
    const int32_t line = SeekCharIndex(start);
    CTextAccessor* text = GetTextAccessor();
    if (line < 0 || text == nullptr || end > text->GetLength()) {
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    const int32_t count = end - start;
    std::vector<char16_t> units(static_cast<size_t>(count));
    std::vector<CTextAttrRecord> records(static_cast<size_t>(count));
    const bool read = text->GetCharsAndAttrs(start, count, units.data(), records.data()) == count;
    const int32_t lengthBefore = text->GetLength();
    if (DeleteElements(start, count) == 0) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    // Only a run that went whole can come back whole.
    if (direction == kNotKept || !read || lengthBefore - text->GetLength() != count ||
        !undelete_.Push(units, records, direction)) {
        undelete_.Clear();
    }
    static_cast<void>(RelayoutParas(line, -1));
    NotifyCaretText(start);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

int CEditParaCursor::DeleteSpan(CEditCaret& caret, int32_t start, int32_t end, int32_t direction, int32_t emptyCode,
                                int32_t origin) {
    const int result = RemoveSpan(caret, start, end, direction, emptyCode);
    if (result == 0) static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
    return result;
}

int CEditParaCursor::TakeSelectionFirst(CEditCaret& caret, int32_t& count) {
    if (count < 1) {
        SetEditError(edit_error::kElementOutOfRange);
        return 0;
    }
    if (!caret.HasSelectionToReplace(0)) return -1;
    if (ClearSelectionForEdit(caret) == 0) return 0;
    if (--count == 0) return 1;
    return PrepareCaret(caret) == 0 ? 0 : -1;
}

bool CEditParaCursor::RefusedInFieldMode(CEditCaret& caret, int32_t code) {
    if (!IsFieldMode()) return false;
    if (code == edit_error::kOutsideInputField) {
        SeekPara(caret.GetParaIndex());
        if (IsInInputField(caret.GetLineInPara(), caret.GetPosExtra())) return false;
    }
    SetEditError(code);
    state_.GetControl().Beep();
    return true;
}

int CEditParaCursor::DeleteForwardStep(CEditCaret& caret, int32_t count) {
    if (RefusedInFieldMode(caret, edit_error::kOutsideInputField)) return 0;
    if (const int ended = TakeSelectionFirst(caret, count); ended >= 0) return ended;
    const int32_t start = caret.GetCharIndex();
    const int32_t end = IndexAfterMoves(caret, {kMoveCharForward}, count);
    return DeleteSpan(caret, start, end, kDirectionDelete, edit_error::kElementOutOfRange, start);
}

int CEditParaCursor::BackspaceStep(CEditCaret& caret, int32_t count) {
    if (RefusedInFieldMode(caret, edit_error::kOutsideInputField)) return 0;
    if (const int ended = TakeSelectionFirst(caret, count); ended >= 0) return ended;
    const int32_t end = caret.GetCharIndex();
    const int32_t start = IndexAfterMoves(caret, {kMoveCharBack}, count);
    return DeleteSpan(caret, start, end, kDirectionBackspace, edit_error::kNothingBefore, end);
}

int CEditParaCursor::DeleteLineLeftStep(CEditCaret& caret, int32_t) {
    if (RefusedInFieldMode(caret, edit_error::kNeverInFieldMode)) return 0;
    const int32_t end = caret.GetCharIndex();
    const int32_t start = IndexAfterMoves(caret, {kMoveRowStart}, 1);
    return DeleteSpan(caret, start, end, kNotKept, edit_error::kLineNotShown, end);
}

int CEditParaCursor::DeleteLineRightStep(CEditCaret& caret, int32_t) {
    if (RefusedInFieldMode(caret, edit_error::kNeverInFieldMode)) return 0;
    const int32_t start = caret.GetCharIndex();
    const int32_t end = IndexAfterMoves(caret, {kMoveRowEnd}, 1);
    return DeleteSpan(caret, start, end, kNotKept, edit_error::kLineNotShown, start);
}

int CEditParaCursor::DeleteCaretLineStep(CEditCaret& caret, int32_t) {
    const int32_t origin = caret.GetCharIndex();
    const int32_t start = IndexAfterMoves(caret, {kMoveRowStart}, 1);
    // The line's end, then one step on: past its break to the next line's start (on the last
    // line the step finds nothing and the span ends with the line).
    const int32_t end = IndexAfterMoves(caret, {kMoveRowEnd, kMoveCharForward}, 1);
    return DeleteSpan(caret, start, end, kNotKept, edit_error::kLineNotShown, origin);
}

int CEditParaCursor::InsertEmptyLineStep(CEditCaret& caret, int32_t before) {
    if (RefusedInFieldMode(caret, edit_error::kNeverInFieldMode)) return 0;
    CTextAccessor* text = GetTextAccessor();
    const int32_t origin = caret.GetCharIndex();
    const int32_t at = IndexAfterMoves(caret, {before != 0 ? kMoveGroupStart : kMoveGroupEnd}, 1);
    const int32_t line = SeekCharIndex(at);
    if (line < 0 || text == nullptr) {
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    SeekPara(GetGroupFirstPara());
    const int32_t paraStart = GetParaStart();
    SeekPara(line);
    undelete_.Clear();
    const int32_t inserted = InsertBreakRun(at, paraStart, kBreakParagraph, 1, 0);
    if (inserted <= 0) {
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    static_cast<void>(RelayoutParas(line, -1));
    // The caret keeps its place in its text, which moved on when the line went in before it.
    NotifyCaretText(before != 0 ? origin + inserted : origin);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

int CEditParaCursor::UndeleteStep(CEditCaret& caret, int32_t all) {
    if (GetInsertMode() != kInsertModeInsert) {
        SetEditError(edit_error::kUndeleteInsertMode);
        return 0;
    }
    if (undelete_.IsEmpty()) {
        SetEditError(edit_error::kUndeleteEmpty);
        return 0;
    }
    std::vector<char16_t> units;
    std::vector<CTextAttrRecord> records;
    int32_t before = 0;
    if (all != 0) {
        undelete_.RestoreAll(units, records, before);
    } else {
        int32_t direction = kDirectionDelete;
        if (!undelete_.PopLast(units, records, direction)) return 0;
        before = direction == kDirectionBackspace ? static_cast<int32_t>(units.size()) : 0;
    }
    const int32_t position = caret.GetCharIndex();
    const int32_t line = SeekCharIndex(position);
    if (line < 0) {
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    const auto count = static_cast<int32_t>(units.size());
    if (InsertCharsAndAttrs(position, count, units.data(), records.data(), false) != count) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    if (all != 0) undelete_.Clear();
    static_cast<void>(RelayoutParas(line, -1));
    NotifyCaretText(position + before);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

int CEditParaCursor::ReleasePageBreakStep(CEditCaret& caret, int32_t) {
    CTextAccessor* text = GetTextAccessor();
    const int32_t origin = caret.GetCharIndex();
    const int32_t end = IndexAfterMoves(caret, {kMoveGroupEnd}, 1);
    static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
    const int32_t line = SeekCharIndex(end);
    if (text == nullptr || line < 0 || end >= text->GetLength() || text->GetChar(end) != kPageBreakUnit) {
        SetEditError(edit_error::kPageBreakRefused);
        return 0;
    }
    undelete_.Clear();
    if (OverwriteChars(end, 1, &kParagraphBreakUnit, false) != 1) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    static_cast<void>(RelayoutParas(line, -1));
    NotifyCaretText(origin);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

int CEditParaCursor::ClearFieldStep(CEditCaret& caret, int32_t) {
    CTextAccessor* text = GetTextAccessor();
    CTextFieldAccess* fields = text != nullptr ? text->GetFieldAccess() : nullptr;
    const int32_t at = caret.GetCharIndex();
    int32_t field = fields != nullptr ? fields->FindFieldOfParamText(at) : -1;
    if (field < 0 && fields != nullptr) field = fields->FindFieldEndingAt(at, 0);
    const int32_t param = field >= 0 ? fields->SkipFieldHeader(field) : -1;
    uint16_t flags = 0;
    if (param < 0 || fields->GetParamFlags(param, flags) == 0) {
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    const uint16_t key = fields->GetParamKey(param);
    const int32_t line = SeekCharIndex(field);
    if (line < 0) {
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    undelete_.Clear();
    int32_t change = 0;
    if (SetFieldParamText(field, u"", 0, key, flags, change, false) == 0) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    static_cast<void>(RelayoutParas(line, -1));
    const int32_t length = fields->GetFieldCodeLength(field);
    NotifyCaretText(length > 0 ? field + length : field);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

}  // namespace vlk
