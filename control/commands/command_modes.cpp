// The commands of the mode tables: the ruled-line mode, the frame modes, the rectangle and zoom
// modes, the point mode, range marking and the mode-15 object.

#include "control/commands/command_context.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/point_mode_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"

namespace vlk {

namespace {

// The function recorded after the completion marker of a committed frame step.
constexpr int32_t kFrameStepFunction = 22;

// A mode object's step followed by a switch back to function mode 1 (the ruled-line track, the
// mode-15 object's completion and cancel). A key that began a ruled-line track stays in the mode
// for the moves and the key that ends it.
int32_t RunAndLeaveMode(const CCommandContext& context, uint32_t command) {
    const int32_t result = context.Site().RunModeObjectCommand(command);
    // 0 only when the caret refuses the mode: it stays.
    if (!context.Site().IsRuledTrackRunning()) (void)context.Control().SetFunctionMode(1);
    return result;
}

// A frame step that commits: recorded as the completion marker then function 22.
int32_t RunCommittingFrameStep(const CCommandContext& context, uint32_t command) {
    const int32_t result = context.Site().RunModeObjectCommand(command);
    if (result != 0) {
        (void)context.Control().RecordMacroCall(macro_marker::kComplete);
        (void)context.Control().RecordMacroCall(kFrameStepFunction);
    }
    return result;
}

int32_t RunRecordedFrameStep(const CCommandContext& context, uint32_t command, int32_t function) {
    const int32_t result = context.Site().RunModeObjectCommand(command);
    if (result != 0) (void)context.Control().RecordMacroCall(function);
    return result;
}

// Esc and Shift+Esc of the frame tables: leave frame editing, or hand Esc to the host when no
// frame is being edited.
int32_t RunFrameEscape(const CCommandContext& context, uint32_t command, int32_t shiftState) {
    if (!context.Site().IsFrameBeingEdited()) return context.ReportKey(vkey::kEscape, shiftState);
    return context.Site().RunModeObjectCommand(command);
}

bool FrameBusy(const CCommandContext& context) {
    return context.Site().FrameObjectState() == 1 || context.Site().IsFrameOperationRunning();
}

// The moves and screen moves of the frame tables, run as the commands they stand for while no
// frame operation is busy.
int32_t RunFrameTableMove(const CCommandContext& context, uint32_t moveCommand) {
    if (FrameBusy(context)) return 0;
    return RunMoveCommand(context, moveCommand).value_or(0);
}

// Ctrl+Z of tables 228 and 284: the screen move of 33046 unless the caret stands in a box of
// layout-key kind 4.
int32_t RunCtrlZScreenMove(const CCommandContext& context) {
    constexpr int32_t kExcludedKeyKind = 4;
    const CEditCaret* caret = context.Caret();
    if (caret == nullptr || caret->StoredLayoutKey().Kind == kExcludedKeyKind) return 0;
    return RunMoveCommand(context, 33046).value_or(0);
}

// The rectangle of the zoom frame: completed (1) or cancelled (0), then reported.
int32_t RunZoomEnd(const CCommandContext& context, uint32_t command, int32_t status) {
    const int32_t result = context.Site().RunModeObjectCommand(command);
    context.Control().FireEventValues(event_id::kRectStatusChanged, {status});
    return result;
}

// A step of the point-mode object; 0 without one.
int32_t RunPointStep(const CCommandContext& context, uint32_t command, int32_t step) {
    CPointModeObject* object = context.Control().GetPointModeObject();
    return object != nullptr ? object->RunKeyCommand(command, step) : 0;
}

// Enter (finish) and Esc (cancel) of the point mode: the object acts and is deleted, or without
// one the pane manager's current operation ends; Esc then reports the point status 0.
int32_t EndPointMode(const CCommandContext& context, uint32_t command, bool finish) {
    CVireonControl& control = context.Control();
    if (CPointModeObject* object = control.GetPointModeObject()) {
        (void)object->RunKeyCommand(command, 0);  // the object ends the mode either way
        control.SetPointModeObject(nullptr);
    } else {
        context.Site().EndPaneOperation(finish);
    }
    if (!finish) control.FireEventValues(event_id::kPointStatusChanged, {0});
    return 1;
}

int32_t FirePointStatus(const CCommandContext& context, int32_t status) {
    context.Control().FireEventValues(event_id::kPointStatusChanged, {status});
    return 1;
}

int32_t FireRangeStatus(const CCommandContext& context, int32_t type, int32_t status) {
    context.Control().FireRangeStatusChanged(type, status);
    return 1;
}

// F8: a range begins at the caret (the default range type), the marking state is on and the
// marking is reported.
int32_t BeginRangeMarking(const CCommandContext& context) {
    CEditCaret* caret = context.Caret();
    if (caret == nullptr || caret->BeginRange(CEditCaret::kRangeTypeDefault) == 0) return 0;
    context.SetRangeMarking(true);
    return FireRangeStatus(context, 1, 1);
}

// Shift+F8: the range is cancelled and reported as cancelled (1, 6); Ctrl+Shift+F8: the range
// marking ends and the range is cancelled with its own report. Either ends the marking state.
int32_t CancelRangeMarking(const CCommandContext& context, bool reportAsCancelled) {
    CEditCaret* caret = context.Caret();
    if (caret == nullptr) return 0;
    context.SetRangeMarking(false);
    if (!reportAsCancelled) return caret->CancelRange(CEditCaret::kCancelListed, 0);
    const int32_t result = caret->CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent);
    (void)FireRangeStatus(context, 1, 6);
    return result;
}

}  // namespace

CommandAnswer RunModeCommand(const CCommandContext& context, uint32_t command) {
    switch (command) {
        // Ruled-line mode: the track with its key flags, then back to function mode 1; the
        // ruled-line cursor's keys.
        case 32811: case 32912: case 32913: case 32914: return RunAndLeaveMode(context, command);
        case 32838: case 32837: case 32869: case 32836: case 33103:
            return context.Site().RunModeObjectCommand(command);
        // Frame modes.
        case 32824: case 33091: case 32877: case 32875: return RunCommittingFrameStep(context, command);
        case 32902: case 32903: case 33085: case 33086: case 33079: case 33080: case 33122: case 33137:
            return context.Site().RunModeObjectCommand(command);
        case 32904: return RunRecordedFrameStep(context, command, 1194);
        case 33068: return RunRecordedFrameStep(context, command, 1223);
        case 33069: return RunRecordedFrameStep(context, command, 1218);
        case 32905: return RunFrameEscape(context, command, 0);
        case 33127: return RunFrameEscape(context, command, 1);
        case 33133: return RunFrameTableMove(context, 33108);
        case 33134: return RunFrameTableMove(context, 33110);
        case 33135: return RunFrameTableMove(context, 33111);
        case 33140: return RunFrameTableMove(context, 33047);
        case 33141: return RunFrameTableMove(context, 33046);
        case 33138: return RunCtrlZScreenMove(context);
        // Rectangle unit and zoom frame.
        case 33016: case 33021: return context.Site().RunModeObjectCommand(command);
        case 33019: return RunZoomEnd(context, command, 1);
        case 33020: return RunZoomEnd(context, command, 0);
        case 33166: context.Control().FireEventValues(event_id::kRectStatusChanged, {20}); return 1;
        // Point mode: arrows step 2, Ctrl+arrows step 3, Ctrl+K and Ctrl+L step 0, the F-keys and
        // the object's own command.
        case 33022: case 33023: case 33024: case 33025: return RunPointStep(context, command, 2);
        case 33028: case 33029: case 33030: case 33031: return RunPointStep(context, command, 3);
        case 33094: case 33095: case 33032: case 33033: case 33035: case 33036: case 33129:
            return RunPointStep(context, command, 0);
        case 33039: return EndPointMode(context, command, true);
        case 33040: return EndPointMode(context, command, false);
        case 33049: return FirePointStatus(context, 0);
        case 33092: return FirePointStatus(context, 2);
        case 33130: return FirePointStatus(context, 3);
        case 32916: return FirePointStatus(context, 1);
        case 33165: return FirePointStatus(context, 20);
        // Range marking.
        case 33067: return FireRangeStatus(context, 2, 4);
        case 33075: return FireRangeStatus(context, 2, 5);
        case 33090: return FireRangeStatus(context, 2, 0);
        case 32915: return FireRangeStatus(context, 2, 1);
        case 32917: return FireRangeStatus(context, 2, 3);
        case 33164: return FireRangeStatus(context, 2, 20);
        case 33043: return FireRangeStatus(context, 2, context.Control().GetKeyAssign() == 1 ? 10 : 11);
        case 32994: return BeginRangeMarking(context);
        case 32999: return CancelRangeMarking(context, true);
        case 33027: return CancelRangeMarking(context, false);
        // The mode-15 object: complete or cancel, then function mode 1.
        case 32775: case 33070: return RunAndLeaveMode(context, command);
        default: return std::nullopt;
    }
}

}  // namespace vlk
