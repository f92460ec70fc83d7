/*
 * Decides whether a click on a toolbox control brings up the customise shortcut menu, prepares the
 * menu and shows it. The tests that need no host call come first, then the grayout queue and the
 * toolbar name.
 */
#include "library/menus/toolbox_customise_menu.h"

#include <cstdint>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/grayout_modes.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_settings.h"
#include "library/menus/toolbox_shortcut_menu.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kCustomiseButton = 2;
constexpr int32_t kCustomiseMenuGrayoutId = 209;
constexpr char16_t kCustomiseMenu[] = u"ﾂｰﾙﾎﾞｯｸｽのｶｽﾀﾏｲｽﾞ(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)";

bool IsChartToolbar(const std::u16string& name) { return name == u"グラフ作図" || name == u"グラフ"; }

bool CustomiseMenuHeldBack() {
    CMacroValue queued;
    RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetGrayoutQueue", &queued,
                                   CMacroArgSpec().SetLong(kCustomiseMenuGrayoutId)));
    return kelto::Dereferenced(queued).ToLong() != 0;
}

}  // namespace

void TbxAddCstmMenuProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    if (kelto::Dereferenced(*args.GetItem(0)).ToLong() != kCustomiseButton) return;
    const auto control = ObjectOf(*args.GetItem(4));
    if (!control) return;
    // Both host reads are made before either result is tested, so the parent's name is read even
    // when the menu is held back.
    const bool held = CustomiseMenuHeldBack();
    const std::u16string toolbar = ReadTextMember(*RequireObjectProperty(*control, u"Parent"), u"Name");
    if (held || IsChartToolbar(toolbar)) return;
    // Taken before the menu is fetched, so mouse movement during the preparation does not shift
    // it.
    const ScreenPoint at = ToolbarCursorPosition();
    const auto menubar = ToolboxShortcutMenubar(kCustomiseMenu);
    CMacroValue first;
    CallDefaultMember(*RequireObjectProperty(*menubar, u"Menus"), first, CMacroArgSpec().SetLong(1));
    PutBoolProperty(*RequireObject(kelto::Dereferenced(first)), u"Enabled",
                    !kelto::Dereferenced(*args.GetItem(5)).ToBool());
    // Stored before the menu opens, so the target is in place when an item is chosen.
    TheToolboxSettings().customiseTarget = control;
    // A scope object: it must stay alive across the tracking call below.
    const GrayoutOffWhileShown grayoutOff;
    TrackToolboxShortcutMenu(*menubar, at);
}

}  // namespace klib
