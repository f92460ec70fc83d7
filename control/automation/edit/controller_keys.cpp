// The editing keys the controller runs at the caret, and the steps that depend on what the
// caret meets there (its context): the next place and the next field place.

#include "control/automation/edit/edit_controller.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/macro_step.h"

namespace vlk {

namespace {

// The caret contexts of CEditPublic::GetCaretContext.
constexpr int32_t kContextFieldAtLineEnd = 2;
constexpr int32_t kContextFieldMode = 3;
constexpr int32_t kContextRuledLine = 4;

// The moves and macro functions of the steps.
constexpr int32_t kMoveCellDown = 6;
constexpr int32_t kMoveNextLineStart = 18;
constexpr int32_t kMoveFieldLineEnd = 33;
constexpr int32_t kRecordCellDown = 1384;
constexpr int32_t kRecordNextLineStart = 1362;
constexpr int32_t kRecordFieldJump = 1399;
// The field jump kinds the field jump records: 1 next, 2 previous, 3 past the line end.
constexpr int32_t kFieldJumpNext = 1;
constexpr int32_t kFieldJumpPrev = 2;
constexpr int32_t kFieldJumpLineEnd = 3;

int32_t SelectionMode(bool extend) { return extend ? CEditCaret::kSelectExtend : CEditCaret::kSelectPlain; }

// A move that answers 1 and fills a move step, or 0.
int32_t RecordedMove(int32_t done, int32_t function, CMacroStep& step) {
    // The caret call runs as the caller's argument, so the move is already over at this point. A
    // failed one leaves the step as it was passed in, and nothing is recorded for it.
    if (done == 0) return 0;
    step.SetMove(function);
    return 1;
}

// A field jump that answers 1 and fills the field jump's step, or 0.
int32_t RecordedFieldJump(int32_t done, int32_t kind, CMacroStep& step) {
    if (done == 0) return 0;
    step = {kRecordFieldJump, 1, kind, 0};
    return 1;
}

}  // namespace

// Fills no macro step, unlike the jumps that go through RecordedFieldJump.
int32_t CEditController::JumpToInputField(CEditCaret& caret, bool forward) {
    return (forward ? caret.JumpFieldNext() : caret.JumpFieldPrev()) != 0 ? 1 : 0;
}

// Treats each context other than the line end as field mode, so callers must check for the two
// field contexts first.
int32_t CEditController::FieldStep(int32_t context, CMacroStep& step) {
    CEditCaret& caret = root_.GetCaret();
    if (context == kContextFieldAtLineEnd) return RecordedFieldJump(caret.JumpFieldLineEnd(), kFieldJumpLineEnd, step);
    return RecordedFieldJump(caret.JumpFieldPrev(), kFieldJumpPrev, step);
}

// The field contexts are tested first and ignore extend, because FieldStep has no selection mode.
// After them a ruled line moves one cell down, and the remaining contexts go to the start of the
// next line. The step records whichever of these was done.
int32_t CEditController::NextPlace(bool extend, CMacroStep& step) {
    const int32_t context = root_.GetCaretContext();
    if (context == kContextFieldAtLineEnd || context == kContextFieldMode) return FieldStep(context, step);
    CEditCaret& caret = root_.GetCaret();
    if (context == kContextRuledLine) {
        return RecordedMove(caret.Move(kMoveCellDown, SelectionMode(extend)), kRecordCellDown, step);
    }
    return RecordedMove(caret.Move(kMoveNextLineStart, SelectionMode(extend)), kRecordNextLineStart, step);
}

// Differs from NextPlace in two ways: at the line end it uses a caret move that honours extend,
// though it is recorded as the same jump kind 3, and a ruled line gets no cell move but falls
// under the default.
int32_t CEditController::NextFieldPlace(bool extend, CMacroStep& step) {
    CEditCaret& caret = root_.GetCaret();
    switch (root_.GetCaretContext()) {
        case kContextFieldAtLineEnd:
            return RecordedFieldJump(caret.Move(kMoveFieldLineEnd, SelectionMode(extend)), kFieldJumpLineEnd, step);
        case kContextFieldMode: return RecordedFieldJump(caret.JumpFieldPrev(), kFieldJumpPrev, step);
        default:
            return RecordedMove(caret.Move(kMoveNextLineStart, SelectionMode(extend)), kRecordNextLineStart, step);
    }
}

// Answers 1 when the key did its work and 0 otherwise. The deleting, undeleting and page break
// keys do not touch the step; the breaks, moves and field jumps are given it to fill.
int32_t CEditController::RunEditKey(EditKey key, int32_t argument, CMacroStep& step) {
    CEditCaret& caret = root_.GetCaret();
    CEditParaCursor& cursor = root_.GetEditCursor();
    switch (key) {
        case EditKey::kShiftDelete: return cursor.DeleteCaretLine(caret) != 0 ? 1 : 0;
        case EditKey::kShiftInsert: return cursor.UndeleteAtCaret(caret, true) != 0 ? 1 : 0;
        case EditKey::kCtrlShiftY: return cursor.UndeleteAtCaret(caret, false) != 0 ? 1 : 0;
        case EditKey::kCtrlShiftBackspace: return cursor.DeleteLineLeft(caret) != 0 ? 1 : 0;
        case EditKey::kCtrlShiftH: return cursor.DeleteLineRight(caret) != 0 ? 1 : 0;
        case EditKey::kCtrlShiftB: return cursor.ReleasePageBreakAtCaret(caret) != 0 ? 1 : 0;
        case EditKey::kShiftEnter:
            return cursor.InsertBreak(caret, CEditParaCursor::kBreakSecondReturn, &step) != 0 ? 1 : 0;
        case EditKey::kEnter: {
            // Within the two field contexts Enter moves between fields and inserts no paragraph,
            // so this test must come before InsertBreak.
            const int32_t context = root_.GetCaretContext();
            if (context == kContextFieldAtLineEnd || context == kContextFieldMode) return FieldStep(context, step);
            return cursor.InsertBreak(caret, CEditParaCursor::kBreakParagraph, &step) != 0 ? 1 : 0;
        }
        case EditKey::kContext:
            // The argument has two meanings. At a field's line end a nonzero one chooses the next
            // field (jump kind 1), where zero goes through NextPlace and jumps past the line end
            // (kind 3). In the other contexts it is passed on as extend.
            if (argument != 0 && root_.GetCaretContext() == kContextFieldAtLineEnd) {
                return RecordedFieldJump(caret.JumpFieldNext(), kFieldJumpNext, step);
            }
            return NextPlace(argument != 0, step);
        case EditKey::kCtrlComma: return NextFieldPlace(argument != 0, step);
        case EditKey::kContext2: return 0;
    }
    return 0;
}

}  // namespace vlk
