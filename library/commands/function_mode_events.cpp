/*
 * Answers the two mode events by switching on the mode number. Entering picks a key table, drops
 * ranges or changes the status bar slots; leaving hides slots, answers a waiting macro or runs the
 * mode's clean-up. Both end in SetWindowModalForMode, so the modes that take the window modal on
 * entry give it back on exit. Chart mode raises before anything is touched. The ruled-line
 * clean-up is a stored function pointer, which has to be set before that mode is left.
 */
#include "library/commands/function_mode_events.h"

#include "library/commands/help_ids.h"
#include "library/commands/host_calls.h"
#include "library/commands/key_table.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/status_guidance.h"
#include "library/commands/window_activation.h"
#include "library/frame/information_display.h"
#include "library/frame/macro_execution.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;

// The key tables of the modes.
constexpr int32_t kInputKeys = 1;
constexpr int32_t kFrameKeys = 705;
constexpr int32_t kFrameSelectKeys = 614;
constexpr int32_t kScreenSetupKeys = 708;
// The library's own mode while a frame selection runs.
constexpr int32_t kParbFrameSelection = 6;

// Figure mode (10) and chart mode (11) fall in the gap and do not hold the window; screen setup
// (12) does.
bool HoldsWindowModal(int32_t mode) { return mode == 8 || mode == 9 || (mode >= 12 && mode <= 15); }

void HideCharInformation() { CallProcedure(u"HIDEINFORMATION_STBAR", nullptr); }

void ReleaseRanges() { CallOnGlobal(u"Ranges", u"Release", nullptr); }

void ClearCursorV6Mode() {
    if (const plat::ComPtr<kelto::CDispatchPart> cursor = GetGlobalObject(u"Cursor")) {
        static_cast<void>(PutPropertyByName(*cursor, u"xvlV6Mode", CMacroArgSpec().SetLong(0)));
    }
}

// A macro that waits on the work place gets its wait answered with 0 when the mode ends.
void EndMacroRevolve() {
    // Both tests must hold: a macro is running and it has marked itself as waiting with TM_Revolve
    // 1. Otherwise the work place's answer belongs to someone else and is left alone.
    if (!MacroExecuting()) return;
    if (LongOnGlobal(u"APPLICATION", u"TM_Revolve") != 1) return;
    PutRevolve(0);
    // Taken back after the answer, so a second mode end does not answer the same wait again.
    PutOnGlobal(u"APPLICATION", u"TM_Revolve", CMacroArgSpec().SetLong(0));
}

// Returns a reference to the one stored pointer, so the setter and EndKeisenMode share it; it is
// null until set.
KeisenModeEnd& HeldKeisenModeEnd() {
    static KeisenModeEnd end = nullptr;
    return end;
}

void EndKeisenMode() {
    const KeisenModeEnd end = HeldKeisenModeEnd();
    if (!end) RaiseNotBuilt();
    end();
}

void EnterInputMode() {
    SetKeyTableAssign(kInputKeys);
    // A command that stored a non-zero flag keeps its help ids across the return to input mode.
    if (StopClearHelpIdFlag() == 0) ClearHelpId();
    DisplayModeInputMode();
    ShowCharInformation();
}

}  // namespace

void SetKeisenModeEnd(KeisenModeEnd end) { HeldKeisenModeEnd() = end; }

void SetWindowModalForMode(int32_t mode, bool flag) {
    if (HoldsWindowModal(mode)) PutOnGlobal(u"Window", u"Modal", CMacroArgSpec().SetBool(flag ? 1 : 0));
}

void EventFunctionIn(int32_t mode) {
    // An embedded chart's tool bars and function keys belong to the chart part, not built.
    if (mode == window_mode::kChart) RaiseNotBuilt();
    switch (mode) {
        case window_mode::kInput:
            // During the hold the key table, help ids and status bar slots all stay as they are.
            if (!DeactivationHold()) EnterInputMode();
            break;
        case window_mode::kKeisen: ReleaseRanges(); break;
        case window_mode::kLayoutBox:
            ReleaseRanges();
            SetKeyTableAssign(kFrameKeys);
            break;
        case window_mode::kRange:
        case window_mode::kPoint:
            HideModeInputMode();
            HideCharInformation();
            break;
        case window_mode::kFrameSelect:
            // The library's own frame selection shares the layout box's key table, 705; any other
            // frame selection gets 614.
            SetKeyTableAssign(SelectionState().parbFunctionMode == kParbFrameSelection ? kFrameKeys : kFrameSelectKeys);
            break;
        case window_mode::kScreenSetup: SetKeyTableAssign(kScreenSetupKeys); break;
        // Modes without a case still reach the modal call below: 8 and 9 do nothing else here, yet
        // hold the window.
        default: break;
    }
    SetWindowModalForMode(mode, true);
}

void EventFunctionOut(int32_t mode) {
    // An embedded chart's full-screen bars are not built.
    if (mode == window_mode::kChart) RaiseNotBuilt();
    switch (mode) {
        case window_mode::kKeisen: EndKeisenMode(); break;
        case window_mode::kInput:
            HideModeInputMode();
            HideCharInformation();
            break;
        case window_mode::kLayoutBox:
            EndMacroRevolve();
            ClearCursorV6Mode();
            break;
        case window_mode::kFrameSelect: ClearCursorV6Mode(); break;
        case window_mode::kFigure: CallProcedure(u"FigureModeEnd", nullptr, CMacroArgSpec().SetBool(1)); break;
        case window_mode::kScreenSetup:
            CallProcedure(u"CHANGETBX_SCREENMODE", nullptr);
            CallProcedure(u"CHANGETBX_SCREENTYPE", nullptr);
            break;
        default: break;
    }
    SetWindowModalForMode(mode, false);
    // Leaving input, range or point mode keeps the guidance on screen; leaving frame selection
    // (6), for one, takes it down.
    if (mode != window_mode::kInput && mode != window_mode::kRange && mode != window_mode::kPoint) {
        HideComHistoryEx();
        HideGuidance();
    }
}

void EventFunctionInProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { EventFunctionIn(LongArgumentAt(args, 0)); }
void EventFunctionOutProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventFunctionOut(LongArgumentAt(args, 0));
}

}  // namespace klib
