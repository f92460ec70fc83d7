/*
 * Inserts a typed break at the caret, or replaces a refused one with a caret move, a beep or
 * nothing. InsertBreak prepares the caret and clears a selection, DispatchBreak acts on the case
 * that ClassifyBreak picks from CheckBreak's result and error code, and InsertBreakPlain does the
 * edit and the redraw. The methods share the cursor's current line, which is why they seek their
 * line again before asking about it.
 */
#include <array>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_redraw.h"
#include "control/editing/macro_step.h"
#include "control/layout/line_records.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// The caret moves that stand in for a refused break, with their macro functions.
constexpr int32_t kMoveCellDown = 6;
constexpr int32_t kMoveTabStep = 7;
// Also places the caret after a line break inserted in correction mode.
constexpr int32_t kMoveNextParaStart = 18;
// Each step function belongs to one move: 1384 to 6, 1385 to 7 and 1362 to 18. DispatchBreak sets
// both in one case so that they stay matched.
constexpr int32_t kStepCellDown = 1384;
constexpr int32_t kStepTabStep = 1385;
constexpr int32_t kStepNextParaStart = 1362;

// Named objects rather than literals, because InsertBreakUnits passes their addresses as runs of
// one unit.
constexpr char16_t kTabUnit = 9;
constexpr char16_t kKind4Unit = 4;
constexpr char16_t kSecondReturnUnit = 16;

// Kind 4 stays out: CheckBreak skips the item check for it, and overwrite mode refuses it.
bool IsLineBreakKind(int32_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 5; }

}  // namespace

int CEditParaCursor::InsertBreak(CEditCaret& caret, int32_t kind, CMacroStep* step) {
    // Held-back typing has to go in ahead of the break, and before the caret is read.
    FlushTypeAhead();
    if (step != nullptr) step->InitForBreak(kind);
    if (CheckEditingAllowed() == 0) {
        state_.GetControl().Beep();
        return 0;
    }
    // Declared outside the try block, so the bracket is still open while a handler runs and closes
    // on each return below.
    const CEditBracket bracket(state_);
    try {
        if (PrepareCaret(caret) == 0) return 0;
        const bool selectionCleared = caret.HasSelectionToReplace(0);
        // Clearing the selection changes the text, so the caret is prepared a second time before
        // its line and item are used.
        if (selectionCleared && (ClearSelectionForEdit(caret) == 0 || PrepareCaret(caret) == 0)) return 0;
        return DispatchBreak(caret, kind, step, selectionCleared);
    } catch (const plat::CException&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CEditParaCursor::DispatchBreak(CEditCaret& caret, int32_t kind, CMacroStep* step, bool selectionCleared) {
    const int32_t line = caret.GetParaIndex();
    const int32_t item = caret.GetLineInPara();
    SeekPara(line);
    int32_t atEnd = 0;
    int32_t element = FirstStopElement(item, atEnd);
    // CheckBreak refuses nearly every element above 0, so a stop at element 1 is taken as element
    // 0 when element 0 is a stop too. On a correction field in correction mode it stays 1, the
    // case CheckBreak lets through for a tab or paragraph break.
    if (element == 1 && (GetElementFlagsAt(item, 0) & kElementStop) != 0 &&
        (!IsCorrectionMode() || FieldKindAt(GetPosInLine(item, 0, false)) != kCorrectionFieldKind)) {
        element = 0;
    }
    int32_t move = 0;
    int32_t moveStep = 0;
    switch (ClassifyBreak(line, item, element, kind)) {
        case 0: return InsertBreakPlain(caret, line, item, element, kind, selectionCleared);
        case 1:
            // The page-break operation of ruled-line rows: ruled-line tables are not laid out as
            // tables yet, so the page break is refused as the box refuses it.
            SetEditError(edit_error::kPageBreakRefused);
            return 0;
        case 2: move = kMoveCellDown, moveStep = kStepCellDown; break;
        case 3: move = kMoveTabStep, moveStep = kStepTabStep; break;
        case 4: move = kMoveNextParaStart, moveStep = kStepNextParaStart; break;
        case 5: state_.GetControl().Beep(); return 0;
        default: return 0;
    }
    // The step was set up for a break; it must name the move that is made instead. A refused tab,
    // for example, gives case 3: move 7 with step 1385.
    if (step != nullptr) step->SetMove(moveStep);
    return caret.Move(move, 0);
}

int32_t CEditParaCursor::ClassifyBreak(int32_t line, int32_t item, int32_t element, int32_t kind) {
    SeekPara(line);
    const bool keisen = IsKeisenPara() != 0;
    // Tested ahead of CheckBreak, so its error code plays no part here; DispatchBreak sets the
    // error for this case.
    if (kind == kBreakPage && keisen) return 1;
    if (CheckBreak(item, line, element, kind) != 0) return 0;
    // CheckBreak clears the error on entry, so the code read here comes from this check and not
    // from an earlier edit.
    const int32_t code = GetError();
    // A document that disapproves editing refuses the break; the caret does not move instead.
    if (code == edit_error::kEditingDisapproved || code == edit_error::kOutsideInputField ||
        code == edit_error::kCorrectionRefused || code == edit_error::kPageBreakRefused) {
        return 5;
    }
    if (IsLineBreakKind(kind)) return keisen ? 2 : 4;
    if (kind == kBreakTab) return 3;
    // DispatchBreak has no case for 6: the break is dropped without a beep or a move.
    return 6;
}

// Returns 1 when the break may go in. The order of the tests matters, since the first failure sets
// the code by which ClassifyBreak chooses between a beep and a caret move.
int CEditParaCursor::CheckBreak(int32_t item, int32_t line, int32_t element, int32_t kind) {
    ClearError();
    SeekPara(line);
    if (IsLineBreakKind(kind)) {
        int32_t code = edit_error::kNone;
        if (kind == kBreakPage && IsCorrectionMode()) {
            code = edit_error::kCorrectionRefused;
        } else if (kind == kBreakPage && !AdmitsPageBreak(line)) {
            code = edit_error::kPageBreakRefused;
        } else if (kind == kBreakPage && IsFieldMode() && !IsInInputField(item, element)) {
            code = edit_error::kOutsideInputField;
        } else if (IsLineValid(item) == 0) {
            code = edit_error::kInvalidItem;
        }
        if (code != edit_error::kNone) {
            SetEditError(code);
            return 0;
        }
    }
    switch (GetInsertMode()) {
        case kInsertModeInsert:
            if (CheckInsert(item, line, element) == 0) return 0;
            break;
        case kInsertModeOverwrite:
            if (!IsLineBreakKind(kind)) {
                // This code is not among those ClassifyBreak answers with a beep, so a tab in
                // overwrite mode becomes the tab-step move.
                SetEditError(edit_error::kOverwriteKind);
                return 0;
            }
            if (CheckOverwriteAt(item, line, element) == 0) return 0;
            break;
        default: return 0;
    }
    if (element > 0 && !(IsCorrectionMode() && (kind == kBreakTab || kind == kBreakParagraph) &&
                         FieldKindAt(GetPosInLine(item, 0, false)) == kCorrectionFieldKind)) {
        SetEditError(kind == kBreakPage ? edit_error::kPageBreakRefused : edit_error::kElementOutOfRange);
        return 0;
    }
    // Applies to every kind; a page break has already met this test above, ahead of the insert
    // checks.
    if (IsFieldMode() && !IsInInputField(item, element)) {
        SetEditError(edit_error::kOutsideInputField);
        return 0;
    }
    return 1;
}

bool CEditParaCursor::AdmitsPageBreak(int32_t line) {
    const CEditPublic* root = state_.GetEditRoot();
    // Without an edit root there is no controller to ask, and the page break is admitted.
    return root == nullptr || root->ControllerSite().AdmitsPageBreak(GetParaLayoutKey(line));
}

int CEditParaCursor::InsertBreakPlain(CEditCaret& caret, int32_t line, int32_t item, int32_t element, int32_t kind,
                                      bool selectionCleared) {
    // After a cleared selection the undo store and the undelete buffer are left as they are.
    if (!selectionCleared) {
        StoreUndoForEdit();
        undelete_.Clear();
    }
    std::array<CTextAttrRecord, 1> record{};
    caret.FillInputRecords(record);
    // A paragraph break at a paragraph's start makes a new paragraph before it: the view is told
    // first, and may scroll the lines below instead of repainting them.
    std::optional<CEditRedrawTracker> tracker;
    std::optional<CJoinNoticeScope> notice;
    CEditRedrawHints hints{};
    if (!selectionCleared && StartsNewParagraphBefore(line, item, kind)) {
        hints.FullLines = 1;
        hints.ParagraphView = kParagraphViewScroll;
        tracker.emplace();
        tracker->Begin(*this, line, -1, hints, pendingRelayout_.HasPending());
        notice.emplace(*this);
    }
    int32_t position = -1;
    const int32_t inserted = InsertBreakUnits(item, line, element, kind, record[0], position);
    if (inserted <= 0) return 0;
    // Hidden only once the break is in, so the failure return above leaves no hidden caret behind.
    caret.HideCaret();
    NotifyCaretText(position + inserted);
    if (IsCorrectionMode() && IsLineBreakKind(kind)) {
        static_cast<void>(caret.Move(kMoveNextParaStart, 0));
    } else {
        ReplaceCaretAfterEdit(caret);
    }
    if (tracker) {
        // Placing the caret may have moved the cursor to another line.
        SeekPara(line);
        notice->HandToRedraw();
        tracker->Finish(*this, hints, line, -1);
    }
    caret.ShowCaret();
    return 1;
}

bool CEditParaCursor::StartsNewParagraphBefore(int32_t line, int32_t item, int32_t kind) {
    SeekPara(line);
    // Only the first line of a paragraph outside ruled-line tables qualifies, with the caret at
    // item 0.
    if (kind != kBreakParagraph || item != 0 || IsKeisenPara() != 0 || GetGroupFirstPara() != line) return false;
    // In the page view only a line that does not end its box: the lines below it move within
    // the box.
    if (state_.IsDraftView()) return true;
    const CALayoutLine* next = GetTable().GetParaLine(line + 1);
    return next != nullptr && (next->Flags & line_flag::kBoxStart) == 0;
}

int32_t CEditParaCursor::InsertBreakUnits(int32_t item, int32_t line, int32_t element, int32_t kind,
                                          const CTextAttrRecord& record, int32_t& position) {
    SeekPara(line);
    // Outside insert mode only a line break at the text's end goes in.
    if (GetInsertMode() != kInsertModeInsert && !(IsLineBreakKind(kind) && IsTextEndLine(item) != 0)) return 0;
    position = FindPosNear(item, element);
    int32_t inserted = 0;
    switch (kind) {
        case kBreakParagraph:
        case kBreakPage:
        case kBreakKind3: {
            // The run needs the start of the whole paragraph, which is read from its first line;
            // the cursor then returns to the caret's line before inserting.
            SeekPara(GetGroupFirstPara());
            const int32_t paraStart = GetParaStart();
            SeekPara(line);
            inserted = InsertBreakRun(position, paraStart, kind, 1, 0);
            break;
        }
        case kBreakTab: inserted = InsertCharsAndAttrs(position, 1, &kTabUnit, &record, false); break;
        case kBreakKind4: inserted = InsertCharsAndAttrs(position, 1, &kKind4Unit, &record, false); break;
        case kBreakSecondReturn: inserted = InsertChars(position, 1, &kSecondReturnUnit, false); break;
        default: SetEditError(edit_error::kInvalidItem); return 0;
    }
    if (inserted > 0) static_cast<void>(RelayoutParas(line, line));
    return inserted;
}

}  // namespace vlk
