/*
 * Finds a toolbox shortcut menubar by name, loading it when needed, and pops it up at a screen
 * point. The event procedure filters by kind and customise mode, takes the cursor's position, gets
 * the menubar and hands both to the tracking call.
 */
#include "library/menus/toolbox_shortcut_menu.h"

#include "library/file/macro_value_reading.h"
#include "library/file/shortcut_menus.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/menubar_lookup.h"
#include "library/menus/toolbar_cursor.h"
#include "library/menus/toolbox_press_requests.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kRightClickOnToolbox = 2;
constexpr char16_t kToolboxGapMenu[] = u"ツールボックスの隙間(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)";
constexpr int32_t kPopupAtPoint = 1;
constexpr int32_t kRightButtonTracks = 2;

}  // namespace

plat::ComPtr<kelto::CDispatchPart> ToolboxShortcutMenubar(std::u16string_view name) {
    const auto menuBars = RequiredGlobal(u"MenuBars");
    // Skipped when the menubar is already there; the lookup below runs in both cases and relies on
    // the load having added the menubar under this name.
    if (!MenubarExists(*menuBars, name)) LoadShortcutMenu(name);
    return MenubarNamed(*menuBars, name);
}

void TrackToolboxShortcutMenu(kelto::CDispatchPart& menubar, ScreenPoint at) {
    // The arguments go by position, so their order matters.
    RequireMember(CallMethodByName(*RequireObjectProperty(menubar, u"Menus"), u"TrackPopup", nullptr,
                                   CMacroArgSpec().SetLong(kPopupAtPoint), CMacroArgSpec().SetLong(kRightButtonTracks),
                                   CMacroArgSpec().SetLong(at.x), CMacroArgSpec().SetLong(at.y)));
}

void TbxToolboxMenuControlProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    if (kelto::Dereferenced(*args.GetItem(0)).ToLong() != kRightClickOnToolbox) return;
    if (ToolboxCustomising()) return;
    // Read before the menubar is fetched, so that a mouse moved during a load does not shift the
    // popup.
    const ScreenPoint at = ToolbarCursorPosition();
    TrackToolboxShortcutMenu(*ToolboxShortcutMenubar(kToolboxGapMenu), at);
}

}  // namespace klib
