#pragma once
// The grayout of menus: every item of a popup about to open is brought into step with
// KeltoStatus (caption, help text, check mark, enabled state), and the object menu is filled
// with the verbs of the selected embedded object.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Items of a host menu.
namespace menu_item_type {
inline constexpr int32_t kCommand = 1;
inline constexpr int32_t kSubmenu = 2;
inline constexpr int32_t kSeparator = 3;
}  // namespace menu_item_type

// The object menu's fallback item and its first verb (verb i has id kFirstVerbCommand + i - 1).
inline constexpr int32_t kObjectMenuFallbackCommand = 342;
inline constexpr int32_t kFirstVerbCommand = 326;
inline constexpr int32_t kMaxObjectVerbs = 16;

// Updates one item for its internal command name and answers its grayout status: 1 enabled,
// 0 greyed, 2 no opinion (the item keeps its own state). `firstColumn` is 1 for the items
// before the popup's first column break.
int32_t GrayoutMenu(kelto::CDispatchPart& item, const kelto::CMacroString& command, int32_t firstColumn);
// True when a command item inside, at any depth, is enabled.
bool GetMenuEnabled(kelto::CDispatchPart& menus);

// GRAYOUTMENUS(menus): updates every item of a popup; nothing while the grayout switch is set.
void GrayoutMenus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAYOUTMENU(item, command, firstColumn?) -> long: GrayoutMenu, in the first column unless told.
void GrayoutMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETMENUENABLED(menus) -> bool.
void GetMenuEnabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// MENUSPECIAL(item, command): rebuilds the object menu when command is "AMN".
void MenuSpecial(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ONMODIFYOBJECTMENU(menus): the selected object's verbs (at most 16) as items 326 on.
void OnModifyObjectMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ADDPREVMENUITEM(menus, caption, id): an item for command id with its help text and help id.
void AddPrevMenuItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
