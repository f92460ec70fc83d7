/*
 * Reads and sets the host's view through late-bound properties of its global objects.
 * IsPrintImageShown joins the pane's screen type with a test of the window count and menu bar.
 * RestoreScreenSettings reads each setting before touching it, so one that is already right is not
 * written again.
 */
#include "library/startup/print_image.h"

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/menubar_names.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kScreenNormal = 2;

// The caller chooses what a missing object or property counts as: 0 for a window count means no
// window, and the normal type in RestoreScreenSettings means there is nothing to change.
int32_t LongProperty(const char16_t* object, const char16_t* name, int32_t missing) {
    const auto found = GetGlobalObject(object);
    CMacroValue value;
    if (!found || !GetPropertyByName(*found, name, value)) return missing;
    return value.ToLong();
}

bool OneMainWindow() {
    if (LongProperty(u"Windows", u"COUNT", 0) != 1) return false;
    const auto menuBars = GetGlobalObject(u"MenuBars");
    CMacroValue active;
    if (!menuBars || !GetPropertyByName(*menuBars, u"ACTIVE", active) || !kelto::IsObjectValue(active, 2)) return false;
    CMacroValue name;
    if (!GetPropertyByName(*RequireObject(active), u"NAME", name)) return false;
    kelto::CMacroString text;
    name.ToString(text);
    return text.IsEqualWide(menubar_name::kMain);
}

}  // namespace

bool IsPrintImageShown() {
    const bool shown = LongProperty(u"PANES", u"ScreenType", 0) == kScreenPrintImage;
    // The window and menu bar are asked only when the screen type is that of the print image.
    return shown && !OneMainWindow();
}

void RestoreScreenSettings() {
    // A missing WINDOWS object also counts as no window here.
    if (LongProperty(u"WINDOWS", u"COUNT", 0) == 0) return;
    if (LongProperty(u"PANES", u"ScreenType", kScreenNormal) != kScreenNormal) {
        CallProcedure(u"CHANGESCREENTYPE", nullptr, CMacroArgSpec().SetLong(kScreenNormal), CMacroArgSpec().SetBool(1));
    }
    const auto pane = GetGlobalObject(u"PANE");
    if (!pane) return;
    CMacroValue split;
    if (GetPropertyByName(*pane, u"DisplaySplitButton", split) && split.ToBool()) {
        static_cast<void>(PutPropertyByName(*pane, u"DisplaySplitButton", CMacroArgSpec().SetBool(0)));
    }
    CMacroValue setup;
    if (!GetPropertyByName(*pane, u"ImageSetup", setup)) return;
    const auto imageSetup = RequireObject(setup);
    CMacroValue margin;
    // The margin area is switched on only if it could be read as off and the edition lies above
    // home; the home edition keeps its own setting.
    if (GetPropertyByName(*imageSetup, u"DisplayMarginArea", margin) && !margin.ToBool() &&
        StoredHostEdition() > host_edition::kHome) {
        static_cast<void>(PutPropertyByName(*imageSetup, u"DisplayMarginArea", CMacroArgSpec().SetBool(1)));
    }
}

}  // namespace klib
