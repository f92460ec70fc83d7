/*
 * Runs the command a help request asks for, after checking that it is enabled and, where needed,
 * that a point, frame or range has been chosen. With a fitting choice the command runs at once;
 * otherwise the range dialog opens, and the pending command and help window wait in the shared
 * HelpCommandState. The dialog's OK counts the choice again, runs the command and tells the help
 * window; Cancel only tells it and forgets the command. Host errors while counting or querying are
 * reported and read as nothing chosen or disabled.
 */
#include "library/commands/help_command_runs.h"

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "library/file/function_mode.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/startup/help_command_requests.h"
#include "library/startup/help_commands.h"
#include "library/startup/required_calls.h"
#include "platform/util/message_beep.h"
#include "platform/win/windows.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// WM_COMMAND of the Windows API; kHelpCommandEnded travels in its first parameter, where a menu
// command's id would be.
constexpr uint32_t kCommandMessage = 0x111;
constexpr int32_t kRunByInternalName = 2;
constexpr int32_t kGrayoutQuery = 3;
constexpr int32_t kFlaggedDialogStyle = 4;
constexpr int32_t kExecuteAtCaret = 1;
constexpr int32_t kExecuteAtChosenPoint = 2;
constexpr char16_t kRangeDialog[] = u"HCmdRng";
constexpr char16_t kPointCaption[] = u"実行位置を指定した後、[OK]を押してください。";
constexpr char16_t kFrameOrRangeCaption[] = u"枠または範囲を指定した後、[OK]を押してください。";

// Only the low byte is the kind: 0x109 would give 9, kNeedsFrameOrRange.
int32_t NeedKind(const HelpCommandState& state) { return state.pendingNeed & 0xFF; }

// Enabled now, or after the function mode is cancelled once.
bool EnabledAfterCancelling(int32_t id) {
    if (IsHelpCommandEnabled(id)) return true;
    // The mode stays cancelled even when the second query refuses the command too.
    CancelFunctionMode();
    return IsHelpCommandEnabled(id);
}

// The count of ranges plus one for the cursor's selection; a host error counts as none.
int32_t SelectedRangeCount() {
    int32_t count = 0;
    // The two reads are guarded apart, so an error on Ranges still lets the cursor's selection
    // count. Two ranges and a cursor selection give 3.
    RunReportingHostErrors([&] { count = ReadLongMember(*RequiredGlobal(u"Ranges"), u"Count"); });
    RunReportingHostErrors([&] { count += ReadBoolMember(*RequiredGlobal(u"Cursor"), u"AsSelectRange") ? 1 : 0; });
    return count;
}

int32_t FrameSelectionCount() {
    int32_t count = 0;
    RunReportingHostErrors([&] {
        count = ReadLongMember(*RequireObjectProperty(*RequiredGlobal(u"Document"), u"FrameSelections"), u"Count");
    });
    return count;
}

// The help window told that the pending command ended, and forgotten.
void TellHelpWindowEnded(HelpCommandState& state) {
    const auto window = static_cast<plat::win::WindowHandle>(state.helpWindow);
    // The handle was kept while the user worked in the dialog, and the help window may have been
    // closed since.
    if (window != 0 && plat::win::IsWindow(window)) {
        static_cast<void>(plat::win::SendMessage(window, kCommandMessage, kHelpCommandEnded, 0));
    }
    state.helpWindow = 0;
}

void OpenRangeDialog(int32_t kind) {
    // Nothing runs while the dialog waits for a choice; RunHelpCommand sets the flag again.
    TheHelpCommandState().commandRunning = false;
    RunReportingHostErrors([&] {
        CMacroValue dialog;
        // The blank specs keep the places of the arguments between the dialog's name and its
        // style; without one of them the style would land in another argument.
        RequireMember(CallMethodByName(*RequiredGlobal(u"Dialogs"), u"Add", &dialog, CMacroArgSpec().SetWide(kRangeDialog),
                                       CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                                       CMacroArgSpec().SetLong(kFlaggedDialogStyle), CMacroArgSpec()));
        // Other kinds keep the caption the dialog comes with.
        if (kind != kNeedsPoint && kind != kNeedsFrameOrRange) return;
        CMacroValue label;
        RequireMember(GetPropertyByName(*RequireObject(dialog), u"Controls", label, CMacroArgSpec().SetWide(u"Static1")));
        RequireMember(PutPropertyByName(*RequireObject(label), u"Caption",
                                        CMacroArgSpec().SetWide(kind == kNeedsPoint ? kPointCaption : kFrameOrRangeCaption)));
    });
}

void SetVisible(kelto::CDispatchPart& dialog, bool visible) {
    RequireMember(PutPropertyByName(dialog, u"Visible", CMacroArgSpec().SetBool(visible ? -1 : 0)));
}

int32_t ExecutePointType() {
    CMacroValue type;
    CallProcedure(u"GETEXECUTEPOINTTYPE", &type);
    return kelto::Dereferenced(type).ToLong();
}

void SetExecutePointType(int32_t type) { CallProcedure(u"SETEXECUTEPOINTTYPE", nullptr, CMacroArgSpec().SetLong(type)); }

}  // namespace

bool IsHelpCommandEnabled(int32_t id) {
    // Stays 0 when the query fails, which is how an error comes to mean disabled.
    int32_t status = 0;
    RunReportingHostErrors([&] {
        CMacroValue answer;
        RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetGrayoutStatus", &answer, CMacroArgSpec().SetLong(id),
                                       CMacroArgSpec().SetLong(kGrayoutQuery)));
        status = kelto::Dereferenced(answer).ToLong();
    });
    return status != 0;
}

void RunHelpCommand(int32_t id) {
    HelpCommandState& state = TheHelpCommandState();
    if (!EnabledAfterCancelling(id)) {
        ReportHelpCommandUnavailable();
        state.pendingCommandId = 0;
        return;
    }
    CMacroValue name;
    // The name is fetched in the same form that CommandSetRun is told to look up below; the two
    // uses of kRunByInternalName must agree.
    RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetName", &name, CMacroArgSpec().SetLong(id),
                                   CMacroArgSpec().SetLong(kRunByInternalName)));
    kelto::CMacroString text;
    kelto::Dereferenced(name).ToString(text);
    // Set before the call, so that anything running inside the command already sees it.
    state.commandRunning = true;
    CommandSetRun(text, kRunByInternalName);
}

void RunHelpCommandWithSelection(int32_t id, int32_t kind) {
    HelpCommandState& state = TheHelpCommandState();
    if (!EnabledAfterCancelling(id)) {
        ReportHelpCommandUnavailable();
        state.pendingCommandId = 0;
        state.helpWindow = 0;
        return;
    }
    int32_t chosen = SelectedRangeCount();
    if (kind == kNeedsPoint) {
        if (chosen > 0) {
            RunReportingHostErrors([] { RequireMember(CallMethodByName(*RequiredGlobal(u"Ranges"), u"Release", nullptr, CMacroArgSpec())); });
        }
        // Counts as nothing chosen even if the release failed, so a point command always goes on
        // to the dialog.
        chosen = 0;
    } else if (kind == kNeedsFrameOrRange && chosen == 0) {
        // Frames are counted only when there is no range, since either one is enough.
        chosen = FrameSelectionCount();
    }
    if (chosen == 0) {
        // The pending command and the help window are left in the state on purpose: the dialog's
        // buttons need them.
        OpenRangeDialog(kind);
        return;
    }
    // The command run is the one stored in the state, while id served the enabled check, so the
    // caller must have stored the pending id first.
    RunHelpCommand(state.pendingCommandId);
    state.pendingCommandId = 0;
    // On this path the help window is forgotten without being sent kHelpCommandEnded.
    state.helpWindow = 0;
}

void HelpCommandRangeDialogOkProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    HelpCommandState& state = TheHelpCommandState();
    const DispatchPtr dialog = RequireObject(*args.GetItem(0));
    const int32_t kind = NeedKind(state);
    // Out of sight before the command runs; shown again below if the choice does not fit.
    SetVisible(*dialog, false);
    int32_t chosen = 0;
    // Without an open window the count stays 0 and Ranges is not asked.
    if (ReadLongMember(*RequiredGlobal(u"Windows"), u"Count") != 0) chosen = SelectedRangeCount();
    if (kind == kNeedsFrameOrRange && chosen == 0) chosen = FrameSelectionCount();
    // A point command with a selection, or a frame or range command with nothing chosen, asks
    // again.
    if ((kind == kNeedsPoint && chosen > 0) || (kind != kNeedsPoint && chosen == 0)) {
        plat::MessageBeep();
        SetVisible(*dialog, true);
        return;
    }
    // The user has just pointed at the place, so a setting of "at the caret" (1) is switched to
    // "at a chosen point" (2) for this one run. A setting that is not 1 is left alone and so is
    // not put back either.
    const bool atChosenPoint = kind == kNeedsPoint && ExecutePointType() == kExecuteAtCaret;
    if (atChosenPoint) SetExecutePointType(kExecuteAtChosenPoint);
    try {
        RunHelpCommand(state.pendingCommandId);
    } catch (...) {
        // The user's setting must come back also when the command fails; the error then goes on to
        // the caller.
        if (atChosenPoint) SetExecutePointType(kExecuteAtCaret);
        throw;
    }
    if (atChosenPoint) SetExecutePointType(kExecuteAtCaret);
    state.pendingCommandId = 0;
    // SendMessage returns only after the help window has handled the message, so the pending id is
    // cleared first and the window finds nothing pending.
    TellHelpWindowEnded(state);
    // Closed also without a help window: hidden above, it would otherwise stay open unseen.
    CallPlainMethod(*dialog, u"Close");
}

void HelpCommandRangeDialogCancelProcedure(kelto::CMacroArgs&, CMacroValue&) {
    HelpCommandState& state = TheHelpCommandState();
    state.pendingCommandId = 0;
    TellHelpWindowEnded(state);
}

}  // namespace klib
