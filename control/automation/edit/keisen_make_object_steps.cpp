// IKeisenMake's steps: the start and end of a gesture at the caret, its draw, the divide bases
// and the brace's free tip, the repeat, the deletion on an edge, the corner switch and the
// regular forms, each through the caret's ruled-line cursor.

#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/keisen_make_object.h"
#include "control/automation/edit/keisen_operation_engine.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/tablerows/keisen_make_operation.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using keisen_operation_kind::kBox;
using keisen_operation_kind::kBrace;
using keisen_operation_kind::kChange;
using keisen_operation_kind::kFreeLine;
using keisen_operation_kind::kTrace;
using keisen_operation_state::kEndSet;
using keisen_operation_state::kIdle;
using keisen_operation_state::kStartSet;

void CKeisenMake::CallDelete(CMacroArgs&, CMacroValue& result) {
    // The caller's reference keeps this object while the edit root object lets it go.
    root_.ForgetKeisenObjects();
    static_cast<void>(root_.GetCaret().LeaveKeisenMode());
    result.SetBool(1);
}

void CKeisenMake::CallSetStartPosition(CMacroArgs&, CMacroValue& result) {
    const CKeisenMakeOperation& operation = *Operation();
    CKeisenCursor& cursor = *Cursor();
    int32_t code = 0;
    if (operation.GetState() == kIdle) {
        const int32_t mode = operation.GetCurrentMode();
        const int32_t picked = mode == CKeisenMakeOperation::kModePickedLooks ? 1 : 0;
        const int32_t change = mode == CKeisenMakeOperation::kModeReplace || picked != 0 ? 1 : 0;
        code = cursor.AutomationResult(cursor.SetStartPosition(root_.GetCaret().GetPosition(), 0, picked, change, 0));
    }
    result.SetLong(code);
}

void CKeisenMake::CallSetEndPosition(CMacroArgs&, CMacroValue& result) {
    const CKeisenMakeOperation& operation = *Operation();
    CKeisenCursor& cursor = *Cursor();
    int32_t code = 0;
    if (operation.GetState() == kStartSet) {
        const int32_t picked = operation.GetCurrentMode() == CKeisenMakeOperation::kModePickedLooks ? 1 : 0;
        code = cursor.AutomationResult(cursor.SetEndPosition(root_.GetCaret().GetPosition(), 0, picked, 0, 0));
    }
    result.SetLong(code);
}

void CKeisenMake::CallResetStartPosition(CMacroArgs&, CMacroValue& result) {
    CKeisenMakeOperation& operation = *Operation();
    if (operation.GetState() == kStartSet) {
        // The collections let their items go while the gesture still has its start.
        DropFigurePoints();
        static_cast<void>(CancelStep(true));
    }
    result.SetBool(0);
}

void CKeisenMake::CallResetEndPosition(CMacroArgs&, CMacroValue& result) {
    result.SetBool(Operation()->ResetEnd() ? 1 : 0);
}

void CKeisenMake::CallDraw(CMacroArgs&, CMacroValue& result) {
    CKeisenMakeOperation& operation = *Operation();
    CKeisenCursor& cursor = *Cursor();
    if (operation.GetState() != kEndSet) {
        result.SetLong(0);
        return;
    }
    static_cast<void>(cursor.EndTracker());
    cursor.OpenUndoStep();
    const int32_t kind = operation.GetOperation();
    int32_t done = 1;
    // A box, a trace and a change go through their drawer; braces, free lines and a change
    // through the ruled-line objects, whose result decides for a change.
    if (kind == kBox || kind == kTrace || kind == kChange) done = cursor.ApplyOperation();
    if (kind == kBrace || kind == kFreeLine || kind == kChange) done = cursor.CompleteDraw();
    FinishGesture();
    result.SetLong(cursor.AutomationResult(done));
}

void CKeisenMake::CallSetLineDivideBase(CMacroArgs&, CMacroValue& result) {
    Operation()->SetLineDivideBase(root_.GetCaret().GetPosition());
    result.SetBool(1);
}

void CKeisenMake::CallSetColumnDivideBase(CMacroArgs&, CMacroValue& result) {
    Operation()->SetColumnDivideBase(root_.GetCaret().GetPosition());
    result.SetBool(1);
}

void CKeisenMake::CallSetFreeBraceOfParen(CMacroArgs&, CMacroValue& result) {
    CKeisenMakeOperation& operation = *Operation();
    const bool taken = operation.GetOperation() == kBrace && operation.GetState() == kStartSet;
    if (taken) {
        operation.SetFreeBraceOfParen(root_.GetCaret().GetPosition());
        RefreshCursor();
    }
    result.SetBool(taken ? 1 : 0);
}

void CKeisenMake::CallRepeat(CMacroArgs&, CMacroValue& result) {
    CKeisenCursor& cursor = *Cursor();
    const int32_t done = cursor.Repeat(root_.GetCaret().GetPosition());
    // The repeated figure was placed as a finished gesture: it ends, drawn or not.
    FinishGesture();
    result.SetLong(cursor.AutomationResult(done));
}

void CKeisenMake::CallDeleteDiagramOnEdge(CMacroArgs& args, CMacroValue& result) {
    // Index 1, 2 and 3 name the edges 2 (braces), 1 (free lines) and 3 (both).
    constexpr int32_t kEdges[] = {2, 1, 3};
    const int32_t index = args.GetItem(0)->ToLong();
    if (index < 1 || index > 3) {
        result.SetLong(0);
        return;
    }
    CKeisenCursor& cursor = *Cursor();
    const int32_t done = cursor.DeleteDiagramOnEdge(root_.GetCaret().GetPosition(), kEdges[index - 1]);
    result.SetLong(cursor.AutomationResult(done));
}

void CKeisenMake::CallSwitchKeisenCorner(CMacroArgs&, CMacroValue& result) {
    CKeisenMakeOperation& operation = *Operation();
    CKeisenCursor& cursor = *Cursor();
    if (operation.GetState() != kIdle) {
        result.SetLong(0);
        return;
    }
    const int32_t kind = operation.GetOperation();
    if (kind != kChange) {
        DropFigurePoints();
        operation.LeaveKind(kind);
        operation.SetOperation(kChange);
    }
    // The change kind's start with flag b ends at once: the corner at the caret is switched.
    int32_t done = cursor.SetStartPosition(root_.GetCaret().GetPosition(), 0, 1, 0, 0);
    if (done != 0 && operation.GetState() == kEndSet) {
        cursor.OpenUndoStep();
        done = cursor.ApplyOperation();
    }
    FinishGesture();
    if (kind != kChange) operation.SetOperation(kind);
    static_cast<void>(cursor.UpdateAfterChange());
    result.SetLong(cursor.AutomationResult(done));
}

void CKeisenMake::CallDrawRegularForm(CMacroArgs& args, CMacroValue& result) {
    CKeisenOperationEngine* engine = DocumentKeisenEngine(root_);
    CKeisenCursor& cursor = *Cursor();
    const int32_t form = args.GetItem(0)->ToLong();
    const int32_t lines = args.GetItem(1)->ToLong();
    const int32_t columns = args.GetItem(2)->ToLong();
    const auto color = static_cast<uint32_t>(args.GetItem(3)->ToLong());
    CEditCaret& caret = root_.GetCaret();
    CVireonControl& control = root_.GetControl();
    cursor.OpenUndoStep();
    caret.HideCaret();
    const int32_t drawn = engine->DrawRegularForm(form, lines, columns, color, caret.GetPosition());
    caret.ShowCaret();
    // What a failed form left half drawn is taken back.
    if (drawn == 0) {
        if (CUndoJournal* journal = control.GetUndoJournal()) static_cast<void>(journal->UndoInternal(true));
    }
    result.SetBool(drawn != 0 ? 1 : 0);
}

}  // namespace vlk
