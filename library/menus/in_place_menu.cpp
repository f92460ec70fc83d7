/*
 * Makes the in-place menubar by adding menu objects of the main menubar to the `Menus` of a new
 * bar. A bar already holding the name is deleted first, since Add is then called with that same
 * name. AddMainMenu, which the chart menubar also uses, treats its two steps differently: a menu
 * that cannot be looked up is skipped, while a failed addition is an error for the caller.
 */
#include "library/menus/in_place_menu.h"

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/menubar_lookup.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/menubar_names.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kInPlaceMenubar[] = u"InplClientMenu";
constexpr int32_t kInPlaceMenubarKind = 3;

plat::ComPtr<CDispatchPart> NamedItem(CDispatchPart& collection, const char16_t* name) {
    CMacroValue item;
    CallDefaultMember(collection, item, CMacroArgSpec().SetWide(name));
    return RequireObject(item);
}

}  // namespace

void AddMainMenu(CDispatchPart& items, CDispatchPart& mainMenus, const char16_t* name, int32_t mode) {
    plat::ComPtr<CDispatchPart> menu;
    try {
        menu = NamedItem(mainMenus, name);
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error passes on instead of being taken for an absent menu; other macro
        // errors are reset and the menu is left out.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return;
    }
    RequireMember(CallMethodByName(items, u"AddMenuObject", nullptr, CMacroArgSpec().SetObject(menu.Get()),
                                   CMacroArgSpec().SetLong(mode)));
}

void MakeInPlaceMenu() {
    const auto menuBars = RequireGlobal(u"MenuBars");
    // Fetched before the old bar is deleted, so that an error here leaves the old bar in place.
    const auto mainBar = MenubarNamed(*menuBars, menubar_name::kMain);
    CMacroValue exists;
    RequireMember(CallMethodByName(*menuBars, u"IsExisted", &exists, CMacroArgSpec().SetWide(kInPlaceMenubar)));
    if (exists.ToBool()) CallPlainMethod(*MenubarNamed(*menuBars, kInPlaceMenubar), u"Delete");
    CMacroValue added;
    RequireMember(CallMethodByName(*menuBars, u"Add", &added, CMacroArgSpec().SetWide(kInPlaceMenubar),
                                   CMacroArgSpec().SetLong(kInPlaceMenubarKind)));
    const auto items = RequireObjectProperty(*RequireObject(added), u"Menus");
    const auto mainMenus = RequireObjectProperty(*mainBar, u"Menus");
    // The calls follow the order wanted on the bar: File, two separators, Window. The separators
    // are added even when File was skipped.
    AddMainMenu(*items, *mainMenus, u"File", 1);
    for (int separator = 0; separator < 2; ++separator) {
        RequireMember(CallMethodByName(*items, u"AddSeparator", nullptr, CMacroArgSpec().SetLong(1)));
    }
    AddMainMenu(*items, *mainMenus, u"Window", 1);
}

void MakeInPlaceMenuProcedure(kelto::CMacroArgs&, CMacroValue&) { MakeInPlaceMenu(); }

}  // namespace klib
