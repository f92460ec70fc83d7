/*
 * Switches the application into and out of full screen and remembers which tool bars were hidden
 * for it. SetDisplayFullScreen holds the current window's repainting, changes windows, bars,
 * status bar and the application's flag, then releases the window. The list of bar names is shared
 * by the whole process: switching on fills it, switching off shows those bars and empties it. Host
 * errors are mostly caught step by step, so one failing step does not hold back the rest.
 */
#include "library/startup/full_screen_display.h"

#include <cstdint>

#include "common/runtime/macro_array.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using HostPart = plat::ComPtr<CDispatchPart>;

constexpr int32_t kWindowMaximised = 1;

std::vector<std::u16string>& Bars() {
    static std::vector<std::u16string> bars;
    return bars;
}

bool ReadBool(CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    RequireMemberFound(GetPropertyByName(object, name, value));
    return value.ToBool();
}

void PutFlag(CDispatchPart& object, const char16_t* name, bool value) {
    RequireMemberFound(PutPropertyByName(object, name, CMacroArgSpec().SetBool(value ? 1 : 0)));
}

// A bar whose name is not text is treated as having an empty name.
std::u16string BarName(CDispatchPart& object) {
    CMacroValue name;
    RequireMemberFound(GetPropertyByName(object, u"Name", name));
    return IsTextValue(name) ? TextOf(name) : std::u16string();
}

// The current document window before the switch: maximised and kept from repainting while the
// bars change. The host's main window shows no area of its own to repaint here.
struct HeldWindow {
    HostPart window;
    // What AutoRedraw was before the hold; it has meaning only while window is not null.
    bool autoRedraw = false;
};

HeldWindow HoldWindow() {
    HeldWindow held;
    held.window = GetGlobalObject(u"Window");
    if (!held.window) return held;
    const bool kept = RunReportingHostErrors([&] {
        RequireMemberFound(PutPropertyByName(*held.window, u"WindowState", CMacroArgSpec().SetLong(kWindowMaximised)));
        // Must be read before the next line turns it off, or the old setting would be lost.
        held.autoRedraw = ReadBool(*held.window, u"AutoRedraw");
        PutFlag(*held.window, u"AutoRedraw", false);
    });
    // After a failed hold the window is dropped, and ReleaseWindow then leaves it alone.
    if (!kept) held.window = nullptr;
    return held;
}

// Repaints the window once, then leaves its redrawing as it was.
void ReleaseWindow(const HeldWindow& held) {
    if (!held.window) return;
    static_cast<void>(RunReportingHostErrors([&] {
        // Turning redraw on triggers the repaint. If it was off before, it goes on and then off
        // again; if it was on, it simply stays on.
        PutFlag(*held.window, u"AutoRedraw", true);
        if (!held.autoRedraw) PutFlag(*held.window, u"AutoRedraw", false);
    }));
}

// Every tool bar of that name visible and enabled again (a bar renamed meanwhile stays hidden).
void ShowBarsNamed(CDispatchPart& toolBars, const std::u16string& name) {
    // The walk does not stop at the first match, because several bars may carry the same name.
    ForEachItem(toolBars, [&](CDispatchPart& bar) {
        if (BarName(bar) != name) return;
        PutFlag(bar, u"Visible", true);
        PutFlag(bar, u"Enabled", true);
    });
}

void SwitchBars(CDispatchPart& application, bool on) {
    if (on) {
        CollectVisibleToolBars(true);
        return;
    }
    if (Bars().empty()) return;
    const HostPart toolBars = RequireObjectProperty(application, u"ToolBars");
    for (const std::u16string& name : Bars()) {
        // Each name has its own error guard, so a bar that fails does not keep the following ones
        // hidden.
        static_cast<void>(RunReportingHostErrors([&] { ShowBarsNamed(*toolBars, name); }));
    }
    ClearFullScreenBars();
}

// The four steps are guarded separately and run in this order whatever fails. The status bar takes
// the opposite of the flag: on hides it. The application's own DisplayFullScreen comes last, and
// it is the one SetDisplayFullScreen compares with.
void SwitchScreen(CDispatchPart& application, bool on) {
    static_cast<void>(RunReportingHostErrors([&] {
        ForEachItem(*RequireGlobal(u"Windows"), [&](CDispatchPart& window) { PutFlag(window, u"DisplayFullScreen", on); });
    }));
    static_cast<void>(RunReportingHostErrors([&] { SwitchBars(application, on); }));
    static_cast<void>(RunReportingHostErrors(
        [&] { PutFlag(*RequireObjectProperty(application, u"StatusBar"), u"Visible", !on); }));
    static_cast<void>(RunReportingHostErrors([&] { PutFlag(application, u"DisplayFullScreen", on); }));
}

}  // namespace

void SetDisplayFullScreen(bool on) {
    const HostPart application = GetApplication();
    if (!application) RaiseMissingMember();
    // Asking for the present state changes nothing. Without this test a second switch on would
    // collect again while the bars are hidden, and the list of bars to bring back would be
    // emptied.
    if (ReadBool(*application, u"DisplayFullScreen") == on) return;
    // The state is saved before anything changes: it is the application's own, which the steps
    // below do not touch.
    if (on) CallProcedure(u"SAVEAPPSTATE", nullptr);

    const HeldWindow held = HoldWindow();
    try {
        SwitchScreen(*application, on);
    } catch (...) {
        // An exception the guards let through must still give the window its redrawing back before
        // it travels on.
        ReleaseWindow(held);
        throw;
    }
    ReleaseWindow(held);
}

// Fills the list with the names of the visible bars, and with hide set also hides and disables
// them. Bars already hidden are left out, so switching back does not show them.
void CollectVisibleToolBars(bool hide) {
    CallProcedure(u"TBX_CHKREADFROM", nullptr, CMacroArgSpec().SetBool(1));
    const auto application = GetApplication();
    if (!application) RaiseMissingMember();
    const HostPart toolBars = RequireObjectProperty(*application, u"ToolBars");
    // Emptied only once the ToolBars object is at hand, so a failure to get it leaves the earlier
    // list intact.
    ClearFullScreenBars();
    static_cast<void>(RunReportingHostErrors([&] {
        ForEachItem(*toolBars, [&](CDispatchPart& bar) {
            if (!ReadBool(bar, u"Visible")) return;
            if (hide) {
                PutFlag(bar, u"Visible", false);
                PutFlag(bar, u"Enabled", false);
            }
            Bars().push_back(BarName(bar));
        });
    }));
}

void ClearFullScreenBars() { Bars().clear(); }

// Gives the live list, not a copy: the next collecting or clearing changes what the caller sees.
const std::vector<std::u16string>& FullScreenBars() { return Bars(); }

void SetDisplayFullScreenProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetDisplayFullScreen(kelto::Dereferenced(*args.GetItem(0)).ToBool());
}

void GetFullScreenBarsProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    int32_t position = 0;
    for (const std::u16string& name : Bars()) {
        // The position is raised before use, so two bars land at 1 and 2. With no bars the result
        // is still an array, an empty one.
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{++position}), name);
    }
}

}  // namespace klib
