/*
 * Hides parts of the frame when a menu loop starts and brings them back when it ends.
 * EnterMenuLoop and ExitMenuLoop work as a pair, joined by one flag that remembers whether the
 * function-key row was on at entry. The exit weighs that flag and the current function mode before
 * showing the row again. Frame objects and their members are looked up by name at run time, and
 * the helpers raise an error when a member is missing.
 */
#include "library/menus/menu_loop_events.h"

#include "common/dispatch/dispatch_part.h"
#include "library/file/function_mode.h"
#include "library/frame/global_object_access.h"
#include "library/frame/information_display.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/function_key_row.h"
#include "library/startup/required_calls.h"
#include "library/startup/window_count.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Function modes after which the menu loop leaves the function-key row or the cursor hidden.
constexpr int32_t kModeKeepsFunctionKeysHidden = 11;
constexpr int32_t kModeKeepsCursorHidden = 10;
constexpr int32_t kNormalFunctionMode = 1;
constexpr int32_t kScreenType3 = 3;

// The function-key row was shown when the menu loop began.
bool g_functionKeysShownAtEntry = false;

void SetStatusSlotVisible(const char16_t* slot, bool visible) {
    if (!CallMethodByName(*RequireGlobal(u"StatusBar"), u"SetSlotVisible", nullptr, CMacroArgSpec().SetWide(slot),
                          CMacroArgSpec().SetBool(visible ? 1 : 0))) {
        RaiseMissingMember();
    }
}

void SetMenuLoopSlotsVisible(bool visible) {
    SetStatusSlotVisible(u"ComHistory", visible);
    SetStatusSlotVisible(u"Guidance", visible);
}

void SetTextCursorVisible(bool visible) {
    // The cursor object is optional: without one nothing is done, whereas the status bar and
    // KeltoStatus are fetched through RequireGlobal.
    const auto cursor = GetGlobalObject(u"Cursor");
    if (!cursor) return;
    if (!PutPropertyByName(*cursor, u"Visible", CMacroArgSpec().SetBool(visible ? 1 : 0))) RaiseMissingMember();
}

void SetStatusGrayoutCacheMode(bool on) {
    if (!PutPropertyByName(*RequireGlobal(u"KeltoStatus"), u"GrayoutCacheMode", CMacroArgSpec().SetBool(on ? 1 : 0))) {
        RaiseMissingMember();
    }
}

// The screen type 3 test as it stands without a document window: the panes' screen type is 3
// (its exception for one window under the main menubar needs a window).
bool PanesShowScreenType3() {
    const auto panes = GetGlobalObject(u"Panes");
    if (!panes) return false;
    CMacroValue type;
    return GetPropertyByName(*panes, u"ScreenType", type) && type.ToLong() == kScreenType3;
}

}  // namespace

bool IsFunctionKeyRowDisplayed() { return IsFunctionKeyDisplayOn(); }

void GetDisplayFunctionKey(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(IsFunctionKeyRowDisplayed() ? 1 : 0); }

void EnterMenuLoop(kelto::CMacroArgs&, CMacroValue&) {
    SetMenuLoopSlotsVisible(false);
    // Taken before the row is hidden, because at exit this flag alone tells a row hidden here from
    // one that was already off.
    g_functionKeysShownAtEntry = IsFunctionKeyRowDisplayed();
    if (g_functionKeysShownAtEntry) CallProcedure(u"HideFunctionKey", nullptr);
    CallProcedure(u"KeltoBeginOperation", nullptr);
    // The panes are asked only when no window is open.
    if (OpenWindowCount() > 0 || PanesShowScreenType3()) SetTextCursorVisible(false);
    SetStatusGrayoutCacheMode(true);
}

void ExitMenuLoop(kelto::CMacroArgs&, CMacroValue&) {
    SetStatusGrayoutCacheMode(false);
    SetMenuLoopSlotsVisible(true);
    // Read once, ahead of the calls below, so that all the tests agree. Mode 11 keeps the row
    // hidden but lets the cursor return; mode 10 does the reverse.
    const int32_t mode = GetFunctionMode();
    if (g_functionKeysShownAtEntry && mode != kModeKeepsFunctionKeysHidden) {
        CallProcedure(u"ShowFunctionKey", nullptr, CMacroArgSpec().SetLong(0));
    }
    CallProcedure(u"KeltoEndOperation", nullptr);
    if (OpenWindowCount() > 0 && mode != kModeKeepsCursorHidden) SetTextCursorVisible(true);
    if (mode == kNormalFunctionMode) ShowCharInformation();
}

}  // namespace klib
