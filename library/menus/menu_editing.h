#pragma once
// Editing a host menu item by item: the items found by command, name or caption, a separator
// added where it is wanted, command items added, and items deleted (a menubar keeps its last
// menu), all command items of a command, the separator between two commands, and the walk down
// a submenu path that can create what it lacks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "library/menus/menu_loop.h"
#include "platform/com/unknown.h"

namespace klib {

using MenuPart = plat::ComPtr<kelto::CDispatchPart>;

MenuPart MenuItemAt(kelto::CDispatchPart& menus, int32_t position);
int32_t MenuItemCount(kelto::CDispatchPart& menus);
int32_t MenuItemType(kelto::CDispatchPart& item);

// The 1-based position of the first item whose member equals the text (and the item, when
// asked); -1 when none. An empty text finds nothing: separators and submenus have no command.
int32_t FindMenuItemByCommand(kelto::CDispatchPart& menus, std::u16string_view command, MenuPart* found = nullptr);
int32_t FindMenuItemByName(kelto::CDispatchPart& menus, std::u16string_view name, MenuPart* found = nullptr);
int32_t FindMenuItemByCaption(kelto::CDispatchPart& menus, std::u16string_view caption, MenuPart* found = nullptr);
// The 1-based position of that very item; -1 when the menus do not hold it.
int32_t IndexOfMenuItem(kelto::CDispatchPart& menus, kelto::CDispatchPart& item);

// True when every item is a separator (also for an empty menu).
bool MenuHoldsOnlySeparators(kelto::CDispatchPart& menus);
// True for a menubar: it has the member "BuiltIn", which a submenu item lacks.
bool IsMenubar(kelto::CDispatchPart& parent);

// A separator in the mode (menu_insert_point.h), except in an empty menu and above the first
// item.
void AddMenuSeparator(kelto::CDispatchPart& menus, int16_t mode);
// A command item in the mode, with its command type 1 and its status-bar message.
MenuPart AddMenuCommandItem(kelto::CDispatchPart& menus, std::u16string_view caption, std::u16string_view command,
                            std::u16string_view message, int16_t mode);

// Deletes the item from `menus`, or when null from the menus of its parent: 0, or -1 when it is
// the last menu of a menubar, which stays.
int32_t DeleteMenuItem(kelto::CDispatchPart& item, kelto::CDispatchPart* menus);
// Deletes every item of the command, each with the separator above it when asked: the count.
int32_t DeleteMenuItemsByCommand(kelto::CDispatchPart& menus, std::u16string_view command, bool withSeparator);
// Deletes the separator after the "after" command, or else the one above the "before" command:
// 1 when one went.
int32_t DeleteSeparatorBetween(kelto::CDispatchPart& menus, int32_t afterId, int32_t beforeId);

// One level of a submenu path: the submenu item's Name and the caption it gets when made.
struct MenuPathLevel {
    std::u16string name;
    std::u16string caption;
};

namespace menu_path_code {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kMissing = -3;
inline constexpr int32_t kNotSubmenu = -255;
}  // namespace menu_path_code

// The menus at the end of the path below `menus` (menus itself for no level): 0, -3 when a level
// is missing and `add` is false, -255 when a level is no submenu. With `add` the missing levels
// are made, each appended as a submenu.
int32_t FindMenuPath(kelto::CDispatchPart& menus, const std::vector<MenuPathLevel>& path, bool add, MenuPart& target);

}  // namespace klib
