// The editing keys: the controller's operation for each key at the caret, copy and cut, undo
// and redo, the insert/overwrite switch, the redraw and the keys of the caret's context.

#include "control/commands/command_context.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/macro_step.h"

namespace vlk {

namespace {

using EditKey = IEditControllerSite::EditKey;

// The status flags that refuse Ctrl+Y.
constexpr int32_t kContextRefusalFlags[] = {53, 54, 55};
// Status flag set when the in-place figure editor took an undo.
constexpr int32_t kInPlaceUndoFlag = 41;
// The transfer answer of a step that succeeded but is not recorded (1: succeeded; any other
// non-zero answer is the transfer result of a failure, shown to the user).
constexpr int32_t kTransferUnrecorded = -98;
// The button set of a shown message.
constexpr int32_t kMessageButtons = 100;

// The key operations of the edit cursor at the caret (one element each).
int32_t Backspace(const CCommandContext& context, int32_t /*argument*/) {
    CEditPublic* root = context.Root();
    return root->GetEditCursor().BackspaceAtCaret(root->GetCaret(), 1) != 0 ? 1 : 0;
}

int32_t Delete(const CCommandContext& context, int32_t /*argument*/) {
    CEditPublic* root = context.Root();
    return root->GetEditCursor().DeleteAtCaret(root->GetCaret(), 1) != 0 ? 1 : 0;
}

// Ctrl+E (argument 0) and Ctrl+Shift+E (1): an empty line after or before the caret's line, the
// argument being the edit cursor's line-insertion flag.
int32_t InsertLine(const CCommandContext& context, int32_t argument) {
    CEditPublic* root = context.Root();
    return root->GetEditCursor().InsertEmptyLine(root->GetCaret(), argument != 0) != 0 ? 1 : 0;
}

// The operation the controller runs for a key.
template <EditKey key>
int32_t ControllerKey(const CCommandContext& context, int32_t argument) {
    CMacroStep unused;  // these keys record a fixed function
    return context.Site().RunEditKey(key, argument, unused);
}

// A key whose operation records a fixed function with its values (count 0, 1 or 2).
struct RecordedKey {
    uint32_t command;
    int32_t (*run)(const CCommandContext& context, int32_t argument);
    int32_t argument;
    int32_t function;
    int32_t valueCount;
    int32_t value;
    bool guardedByTrack;  // refused while a ruled-line track runs or document state bit 1 is set
    bool beepsWhenRefused;
};

constexpr RecordedKey kRecordedKeys[] = {
    {32768, Backspace, 0, 1192, 1, 1, false, false},
    {32778, Delete, 0, 1194, 1, 1, false, false},
    {32792, ControllerKey<EditKey::kShiftDelete>, 0, 1184, 1, 1, true, false},
    {32791, ControllerKey<EditKey::kShiftInsert>, 0, 1185, 2, 1, true, false},
    {32873, InsertLine, 0, 1214, 1, 1, false, false},
    {32874, InsertLine, 1, 1214, 1, 2, false, false},
    {32958, ControllerKey<EditKey::kCtrlShiftH>, 0, 1196, 1, 1, false, false},
    {32986, ControllerKey<EditKey::kCtrlShiftBackspace>, 0, 1195, 1, 1, false, false},
    {33044, ControllerKey<EditKey::kCtrlShiftY>, 0, 1213, 0, 0, false, false},
    {32953, ControllerKey<EditKey::kCtrlShiftB>, 0, 1193, 0, 0, false, true},
};

int32_t RunRecordedKey(const CCommandContext& context, const RecordedKey& entry) {
    CVireonControl& control = context.Control();
    if (context.Root() == nullptr) return 0;
    if (entry.guardedByTrack && (context.Site().IsRuledTrackRunning() || context.DocumentStateBit(1))) return 0;
    const int32_t result = entry.run(context, entry.argument);
    if (CEditPublic* root = context.Root(); root != nullptr && entry.command == 32768) {
        root->ViewSite().RefreshImeContext();  // the composition window follows the caret back
    }
    if (result == 0) {
        if (entry.beepsWhenRefused) control.Beep();
        return 0;
    }
    switch (entry.valueCount) {
        case 0: (void)control.RecordMacroCall(entry.function); break;
        case 1: (void)control.RecordMacroCall1(entry.function, entry.value); break;
        default: control.FireMacroRecord(entry.function, {entry.value, entry.value}); break;
    }
    return result;
}

// A key whose operation fills in its own macro record.
int32_t RunSteppedKey(const CCommandContext& context, EditKey key, int32_t argument) {
    if (context.Root() == nullptr) return 0;
    CMacroStep step;
    const int32_t result = context.Site().RunEditKey(key, argument, step);
    if (result != 0) step.Record(context.Control());
    return result;
}

// Copy (0) and cut (1) of the selection.
int32_t RunTransfer(const CCommandContext& context, int32_t operation) {
    CVireonControl& control = context.Control();
    if (context.Root() == nullptr) return 0;
    if (operation == 1) {
        if (context.DocumentStateBit(29) || context.DocumentStateBit(0)) return 0;
        if (CUndoJournal* journal = control.GetUndoJournal()) (void)journal->StoreUndoStep();  // always 1
    }
    const int32_t status = context.Site().RunEditOperation(operation, nullptr);
    if (status == 1) {
        (void)control.RecordMacroCall(operation == 0 ? 1218 : 1223);
        return 1;
    }
    if (status == kTransferUnrecorded) return 1;
    // A negative status is the engine's transfer code: the host is shown its message.
    if (status != 0) {
        const uint32_t message = status < 0 ? MessageOfEngineResult(status) : static_cast<uint32_t>(status);
        (void)control.ConfirmInstruction(message, kMessageButtons);
    }
    return 0;
}

// Undo (Ctrl+Z) and redo (Ctrl+Shift+Z) through the undo journal.
int32_t RunUndo(const CCommandContext& context, bool redo) {
    CVireonControl& control = context.Control();
    if (!redo && context.IsPrintView()) return 0;
    if (control.IsMacroRecording() || context.Site().IsFrameOperationRunning()) return 0;
    if (!redo) {
        if (context.Root() != nullptr) context.Root()->ViewSite().FinishComposition();
        if (control.GetFunctionMode() == 10 && context.Site().UndoInPlaceEditor()) {
            control.SetStatusFlag(kInPlaceUndoFlag);
            return 1;
        }
    }
    CUndoJournal* journal = control.GetUndoJournal();
    if (journal == nullptr) return 0;
    return redo ? journal->Redo() : journal->Undo();
}

// Insert: toggles the edit setup between insertion (word 0, recorded 1) and overwriting (1, 2).
int32_t ToggleInsertMode(const CCommandContext& context) {
    if (context.Root() == nullptr) return 0;
    CEditSetup& setup = context.Root()->GetEditSetup();
    const int32_t mode = setup.GetInsertMode() == 0 ? 1 : 0;
    setup.SetInsertMode(mode);
    (void)context.Control().RecordMacroCall1(1234, mode + 1);
    return 1;
}

// Ctrl+Y: context operation 2 of the caret, refused with a beep under status flags 53-55.
int32_t RunContextTwo(const CCommandContext& context) {
    for (const int32_t flag : kContextRefusalFlags) {
        if (context.Control().TestStatusFlag(flag)) {
            context.Control().Beep();
            return 0;
        }
    }
    const int32_t result = RunSteppedKey(context, EditKey::kContext2, 0);
    if (result == 0) context.Control().Beep();
    return result;
}

// Ctrl+Enter: a hyperlink at the caret is reported; else the operation of the caret's context.
int32_t RunCtrlEnter(const CCommandContext& context) {
    if (context.Root() == nullptr) return 0;
    if (context.Site().ClickHyperlinkAtCaret()) return 1;
    return RunSteppedKey(context, EditKey::kContext, 0);
}

// Enter: ends the move-cursor state with its report, reports a hyperlink at the caret, or runs
// the Enter operation of the caret's context.
int32_t RunEnter(const CCommandContext& context) {
    if (context.Root() == nullptr) return 0;
    if (context.Site().IsMoveCursorOn()) {
        context.Control().FireEventValues(event_id::kMoveCursorStatusChanged, {1});
        return 1;
    }
    if (context.Site().ClickHyperlinkAtCaret()) return 1;
    return RunSteppedKey(context, EditKey::kEnter, 0);
}

// Ctrl+Shift+Enter: the embedded object or document button at the caret; in the caret context
// 3 the move to the start of the next line; else the context's operation.
int32_t RunCtrlShiftEnter(const CCommandContext& context) {
    if (context.Root() == nullptr) return 0;
    if (context.Site().RunObjectAtCaret(!context.Control().IsMacroRecording())) return 1;
    constexpr int32_t kFieldModeContext = 3;
    CEditPublic* root = context.Root();
    if (root == nullptr) return 0;
    if (root->GetCaretContext() == kFieldModeContext) {
        return context.Recorded(root->GetCaret().Move(18, CEditCaret::kSelectPlain), 1362, 1);
    }
    return RunSteppedKey(context, EditKey::kContext, 1);
}

// Tab and Shift+Tab by the caret's place; each records its own step.
int32_t RunTabKey(const CCommandContext& context, bool shifted) {
    CEditPublic* root = context.Root();
    if (root == nullptr) return 0;
    return shifted ? root->ShiftTabKey() : root->InsertTabKey();
}

// Ctrl+A: the whole text selected; not in the print view or under document state bit 1.
int32_t SelectAll(const CCommandContext& context) {
    constexpr int32_t kWholeText = 1;
    CEditPublic* root = context.Root();
    if (root == nullptr || context.IsPrintView() || context.DocumentStateBit(1)) return 0;
    return context.Recorded(root->SelectWholeText(kWholeText), 1637, 1);
}

// Ctrl+;: redraws the view.
int32_t Redraw(const CCommandContext& context) {
    if (context.Root() == nullptr) return 0;
    context.Root()->RedrawView(0);
    (void)context.Control().RecordMacroCall1(259, 2);
    return 1;
}

}  // namespace

CommandAnswer RunEditingCommand(const CCommandContext& context, uint32_t command) {
    for (const RecordedKey& entry : kRecordedKeys) {
        if (entry.command == command) return RunRecordedKey(context, entry);
    }
    switch (command) {
        case 32976: return RunSteppedKey(context, EditKey::kShiftEnter, 0);
        case 33151: return RunSteppedKey(context, EditKey::kCtrlComma, 0);
        case 33152: return RunSteppedKey(context, EditKey::kCtrlComma, 1);
        case 32967: return RunTabKey(context, false);
        case 33071: return RunTabKey(context, true);
        case 33066: return SelectAll(context);
        case 33136: return ToggleInsertMode(context);
        case 32893: return RunContextTwo(context);
        case 32798: return RunTransfer(context, 0);
        case 32797: return RunTransfer(context, 1);
        case 32941: return RunUndo(context, false);
        case 32966: return RunUndo(context, true);
        case 32790: return Redraw(context);
        case 32773: return RunEnter(context);
        case 32984: return RunCtrlEnter(context);
        case 32993: return RunCtrlShiftEnter(context);
        default: return std::nullopt;
    }
}

}  // namespace vlk
