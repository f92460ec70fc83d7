/*
 * Answers a document window's focus, pane and resize events by calling library procedures by name.
 * Leaving a pane stores the function mode in g_savedPaneMode; the next activation reads it to
 * decide whether a figure drawing is taken up again, and then clears it. So the two pane handlers
 * work as a pair, in that order, while focus and resize keep no state. The procedures at the end
 * adapt macro calls to the handlers.
 */
#include "library/commands/pane_events.h"

#include "library/commands/function_mode_events.h"
#include "library/commands/host_calls.h"
#include "library/file/function_mode.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The status object's InformActivate: a window was resized.
constexpr int32_t kInformResize = 3;

// The function mode when the last pane was left; 0 once a pane is activated.
int32_t g_savedPaneMode = window_mode::kNone;

void RefreshScreenButtons() {
    CallProcedure(u"CHANGETBX_SCREENMODE", nullptr);
    CallProcedure(u"CHANGETBX_SCREENTYPE", nullptr);
    CallProcedure(u"SETTBXCTRLTABLE_PARASTYLE", nullptr);
}

}  // namespace

void EventSetFocus() {
    if (!GetGlobalObject(u"Document")) return;
    if (BoolOnGlobal(u"Document", u"PelmoMode")) CallProcedure(u"PelmoHonbun", nullptr);
    const CMacroArgSpec on = CMacroArgSpec().SetBool(1), off = CMacroArgSpec().SetBool(0);
    CallProcedure(u"DISPLAYINFORMATION_CMBBX", nullptr, on, on, off, off, on, off, off, off, off, off, off, off, off, off,
                  off, off);
}

void EventBeforeDeactivatePane() {
    // Read before the document test and before CancelFucntionMode is called, so the value kept is
    // the mode the user was in and not the one left after the cancelling.
    g_savedPaneMode = GetFunctionMode();
    if (!GetGlobalObject(u"Document") || g_savedPaneMode != window_mode::kFigure) return;
    CallProcedure(u"FigureModeEnd", nullptr, CMacroArgSpec().SetBool(0));
    CallProcedure(u"CancelFucntionMode", nullptr);
}

void EventActivatePane() {
    if (!GetGlobalObject(u"Document")) return;
    if (g_savedPaneMode == window_mode::kFigure) {
        CMacroValue started;
        CallProcedure(u"FigureStartCheck2", &started, CMacroArgSpec().SetBool(1));
        if (kelto::Dereferenced(started).ToBool()) {
            CallProcedure(u"GETREGDATA", nullptr);
        } else {
            CallProcedure(u"CANCELFUNCTIONMODE", nullptr);
        }
    }
    // Cleared once used, so a second activation without a leave in between does not start the
    // figure again. Without a Document object the function has already returned and the saved mode
    // is kept.
    g_savedPaneMode = window_mode::kNone;
    RefreshScreenButtons();
}

void ClearPaneEventState() { g_savedPaneMode = window_mode::kNone; }

void EventSetFocusProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { EventSetFocus(); }
void EventBeforeDeactivatePaneProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { EventBeforeDeactivatePane(); }
void EventActivatePaneProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { EventActivatePane(); }

void EventResizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> window = ObjectOf(*args.GetItem(0));
    // Stays unset when the first argument holds no object; the status object is told of the resize
    // all the same.
    CMacroValue handle;
    if (window) static_cast<void>(GetPropertyByName(*window, u"WindowHandle", handle));
    CallOnGlobal(u"KeltoStatus", u"InformActivate", nullptr, CMacroArgSpec().SetLong(kInformResize),
                 CMacroArgSpec().SetLong(LongArgumentAt(args, 1)),
                 CMacroArgSpec().SetLong(kelto::Dereferenced(handle).ToLong()));
}

}  // namespace klib
