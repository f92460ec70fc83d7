/*
 * Finds, adds and deletes items of a host menu through late-bound calls by member name. Nothing is
 * cached: positions are 1-based and are worked out from the live collection on each call, so a
 * position is stale once an item is added or deleted. Searches return a position or -1, and the
 * deleting functions build on them. The path walk at the end goes down through the Menus object of
 * each submenu and can create the levels that are absent.
 */
#include "library/menus/menu_editing.h"

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/command_lookups.h"
#include "library/menus/menu_insert_point.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The three public searches differ only in the member they compare. The comparison is exact and
// the first match wins; without a match, `found` keeps whatever it held.
int32_t FindMenuItemBy(CDispatchPart& menus, const char16_t* member, std::u16string_view text, MenuPart* found) {
    if (text.empty()) return -1;
    const int32_t count = MenuItemCount(menus);
    for (int32_t i = 1; i <= count; ++i) {
        MenuPart item = MenuItemAt(menus, i);
        if (ReadTextMember(*item, member) != text) continue;
        if (found) *found = std::move(item);
        return i;
    }
    return -1;
}

bool IsMenuSeparatorAt(CDispatchPart& menus, int32_t position) {
    return MenuItemType(*MenuItemAt(menus, position)) == menu_item_type::kSeparator;
}

// The item of that Name, found through the collection's default member; null when the lookup
// raises (no such item).
MenuPart MenuItemNamed(CDispatchPart& menus, const std::u16string& name) {
    CMacroValue found;
    try {
        CallDefaultMember(menus, found, CMacroArgSpec().SetWide(name.c_str()));
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error is passed on, since it does not mean that the item is absent.
        // Other macro errors are reset and answered with null.
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return nullptr;
    }
    return ObjectOf(found);
}

}  // namespace

MenuPart MenuItemAt(CDispatchPart& menus, int32_t position) {
    CMacroValue item;
    CallDefaultMember(menus, item, CMacroArgSpec().SetLong(position));
    return RequireObject(item);
}

int32_t MenuItemCount(CDispatchPart& menus) { return ReadLongMember(menus, u"Count"); }

int32_t MenuItemType(CDispatchPart& item) { return ReadLongMember(item, u"TYPE"); }

int32_t FindMenuItemByCommand(CDispatchPart& menus, std::u16string_view command, MenuPart* found) {
    return FindMenuItemBy(menus, u"Command", command, found);
}

int32_t FindMenuItemByName(CDispatchPart& menus, std::u16string_view name, MenuPart* found) {
    return FindMenuItemBy(menus, u"Name", name, found);
}

int32_t FindMenuItemByCaption(CDispatchPart& menus, std::u16string_view caption, MenuPart* found) {
    return FindMenuItemBy(menus, u"Caption", caption, found);
}

int32_t IndexOfMenuItem(CDispatchPart& menus, CDispatchPart& item) {
    const int32_t count = MenuItemCount(menus);
    for (int32_t i = 1; i <= count; ++i) {
        // Items are compared by object address, so two items with the same name or command are
        // still told apart.
        if (MenuItemAt(menus, i).Get() == &item) return i;
    }
    return -1;
}

bool MenuHoldsOnlySeparators(CDispatchPart& menus) {
    const int32_t count = MenuItemCount(menus);
    for (int32_t i = 1; i <= count; ++i) {
        if (!IsMenuSeparatorAt(menus, i)) return false;
    }
    return true;
}

bool IsMenubar(CDispatchPart& parent) {
    CMacroValue builtIn;
    // Only the success of the read counts. The value is ignored, so a menubar whose BuiltIn is
    // false is still a menubar.
    return GetPropertyByName(parent, u"BuiltIn", builtIn);
}

void AddMenuSeparator(CDispatchPart& menus, int16_t mode) {
    if (MenuItemCount(menus) == 0) return;
    // Only this mode can put a separator above item 1, so only here is the current item looked up.
    // If Current holds no object, the separator is added.
    if (mode == menu_insert_mode::kBeforeCurrent) {
        CMacroValue current;
        ReadMember(menus, u"Current", current);
        const MenuPart item = ObjectOf(current);
        if (item && IndexOfMenuItem(menus, *item) == 1) return;
    }
    RequireMember(CallMethodByName(menus, u"AddSeparator", nullptr, CMacroArgSpec().SetLong(mode)));
}

MenuPart AddMenuCommandItem(CDispatchPart& menus, std::u16string_view caption, std::u16string_view command,
                            std::u16string_view message, int16_t mode) {
    // A string_view need not end in a zero character, but the call takes a plain pointer. These
    // copies supply the terminator and must live until the call returns.
    const std::u16string captionText(caption);
    const std::u16string commandText(command);
    CMacroValue added;
    RequireMember(CallMethodByName(menus, u"AddItem", &added, CMacroArgSpec().SetWide(captionText.c_str()),
                                   CMacroArgSpec().SetWide(commandText.c_str()), CMacroArgSpec().SetLong(0),
                                   CMacroArgSpec().SetLong(mode)));
    MenuPart item = RequireObject(added);
    PutLongProperty(*item, u"CommandType", menu_item_type::kCommand);
    PutTextProperty(*item, u"Message", message);
    return item;
}

int32_t DeleteMenuItem(CDispatchPart& item, CDispatchPart* menus) {
    MenuPart owner(menus);
    const MenuPart parent = RequireObjectProperty(menus ? *menus : item, u"Parent");
    // Without a given collection, the item's siblings are reached by way of its parent. They are
    // needed for the count in the menubar test.
    if (!owner) owner = RequireObjectProperty(*parent, u"Menus");
    // The limit applies to menubars only; a submenu may lose its last item.
    if (IsMenubar(*parent) && MenuItemCount(*owner) <= 1) return -1;
    CallPlainMethod(item, u"Delete");
    return 0;
}

int32_t DeleteMenuItemsByCommand(CDispatchPart& menus, std::u16string_view command, bool withSeparator) {
    if (command.empty()) return 0;  // an unknown command, not every item without one
    // Items are collected first and deleted afterwards, because deleting inside the loop would
    // shift the positions still to be visited. With a separator followed by two items of the
    // command and `withSeparator` set, the list becomes separator, item, item and the result is 3:
    // separators count too. The second item adds no separator, as the one before it is a command
    // item.
    std::vector<MenuPart> doomed;
    MenuPart previous;
    const int32_t count = MenuItemCount(menus);
    for (int32_t i = 1; i <= count; ++i) {
        MenuPart item = MenuItemAt(menus, i);
        if (ReadTextMember(*item, u"Command") == command) {
            if (withSeparator && previous && MenuItemType(*previous) == menu_item_type::kSeparator) {
                doomed.push_back(previous);
            }
            doomed.push_back(item);
        }
        previous = std::move(item);
    }
    for (const MenuPart& item : doomed) static_cast<void>(DeleteMenuItem(*item, &menus));
    return static_cast<int32_t>(doomed.size());
}

// At most one separator goes. In a menu of Cut, separator, Paste, Cut is at 1, so position 2 is
// tested and deleted. If Cut is absent, Paste at 3 leads to the same position 2. A negative id
// skips its side.
int32_t DeleteSeparatorBetween(CDispatchPart& menus, int32_t afterId, int32_t beforeId) {
    const int32_t count = MenuItemCount(menus);
    if (count == 0) return 0;
    const int32_t after = afterId >= 0 ? FindMenuItemByCommand(menus, GetCommandName(afterId)) : -1;
    // The bounds keep after + 1 inside the menu: a command in last place has nothing below it, and
    // -1 means it was not found.
    if (after > 0 && after < count && IsMenuSeparatorAt(menus, after + 1)) {
        static_cast<void>(DeleteMenuItem(*MenuItemAt(menus, after + 1), &menus));
        return 1;
    }
    const int32_t before = beforeId >= 0 ? FindMenuItemByCommand(menus, GetCommandName(beforeId)) : -1;
    if (before >= 2 && IsMenuSeparatorAt(menus, before - 1)) {
        static_cast<void>(DeleteMenuItem(*MenuItemAt(menus, before - 1), &menus));
        return 1;
    }
    return 0;
}

// `level` is shared by both loops, so creation starts exactly where the walk stopped. For a path
// of three levels with only the first present, the walk breaks at level 1 with `current` being the
// first submenu's menus, and levels 1 and 2 are made below it. `target` is assigned only on
// success.
int32_t FindMenuPath(CDispatchPart& menus, const std::vector<MenuPathLevel>& path, bool add, MenuPart& target) {
    MenuPart current(&menus);
    size_t level = 0;
    for (; level < path.size(); ++level) {
        const MenuPart item = MenuItemNamed(*current, path[level].name);
        if (!item) break;
        if (MenuItemType(*item) != menu_item_type::kSubmenu) return menu_path_code::kNotSubmenu;
        current = RequireObjectProperty(*item, u"Menus");
    }
    if (level < path.size()) {
        if (!add) return menu_path_code::kMissing;
        // The rest of the path is made, each level appended to the one above.
        for (; level < path.size(); ++level) {
            // The new submenu goes in after the current item, so the last item is made current to
            // have it appended. An empty menu has no item to select.
            if (const int32_t count = MenuItemCount(*current); count > 0) PutLongProperty(*current, u"Current", count);
            const std::u16string caption = path[level].caption;
            CMacroValue added;
            RequireMember(CallMethodByName(*current, u"AddMenu", &added, CMacroArgSpec().SetWide(caption.c_str()),
                                           CMacroArgSpec().SetLong(0),
                                           CMacroArgSpec().SetLong(menu_insert_mode::kAfterCurrent)));
            const MenuPart item = RequireObject(added);
            // The walk above looks levels up by Name, so without this a later call would not find
            // the level and would make it again.
            PutTextProperty(*item, u"Name", path[level].name);
            if (MenuItemType(*item) != menu_item_type::kSubmenu) return menu_path_code::kNotSubmenu;
            current = RequireObjectProperty(*item, u"Menus");
        }
    }
    target = std::move(current);
    return menu_path_code::kOk;
}

}  // namespace klib
