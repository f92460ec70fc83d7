/*
 * Carries out one merge record on a menu: ApplyMenuMergeRecord finds the menus, follows the
 * submenu path to a target, and hands the target to the adding or the removing branch. Adding
 * first settles the insertion point, then puts in a submenu, separator or command there. That
 * point is shared state that outlives the call, so records depend on the order in which they are
 * applied. Removing does not use it and finds its items by command, name or caption.
 */
#include "library/menus/menu_merge_record.h"

#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/command_lookups.h"
#include "library/menus/menu_editing.h"
#include "library/menus/menu_insert_point.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/menubar_names.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace field {
constexpr uint32_t kItem = 12;
constexpr uint32_t kSubmenuName = 16;
constexpr uint32_t kAfterId = 48;
constexpr uint32_t kAfterName = 52;
constexpr uint32_t kBeforeId = 56;
constexpr uint32_t kBeforeName = 60;
constexpr uint32_t kCaption = 64;
constexpr uint32_t kMessage = 68;
constexpr uint32_t kSeparatorFlag = 72;
// Each level's caption lies 4 past its name, so the three captions are at 80, 88 and 96.
constexpr uint32_t kPathNames[] = {76, 84, 92};
constexpr uint32_t kPathCaptionAfterName = 4;
}  // namespace field

// The same number as kKeepPoint, but read from the item field; the other one belongs to the two
// anchor fields.
constexpr int32_t kNoItem = -10;
constexpr int32_t kSeparatorRecord = -1;
constexpr int32_t kAnchorAtEdge = -11;  // the top for "after", the end for "before"
constexpr int32_t kKeepPoint = -10;
constexpr uint32_t kCaseBlindCompare = 1;

int32_t MenuRecordNumber(const MergeRecord& record, uint32_t offset) { return static_cast<int32_t>(record.Field(offset)); }

// The record may name the main menu by its stored name; the host knows it by its own.
MenuPart MenusOfNamedMenubar(const MergeRecord& record) {
    const std::u16string_view stored = record.String(merge_field::kMenubarName);
    // A view need not end in a null, so the name is copied into a string that lives through the
    // call and can give a C string.
    const std::u16string name(stored == menubar_name::kMainStored ? menubar_name::kMain : stored);
    CMacroValue bar;
    RequireMember(CallMethodByName(*RequireGlobal(u"MenuBars"), u"Item", &bar, CMacroArgSpec().SetWide(name.c_str())));
    return RequireObjectProperty(*RequireObject(bar), u"Menus");
}

// The record's submenu path: each level only below a named one.
std::vector<MenuPathLevel> MenuPathOf(const MergeRecord& record) {
    std::vector<MenuPathLevel> path;
    for (const uint32_t offset : field::kPathNames) {
        const std::u16string_view name = record.String(offset);
        // The first empty name ends the path: names at 76 and 92 with nothing at 84 give one
        // level, and the third name is not used.
        if (name.empty()) break;
        path.push_back({std::u16string(name), std::u16string(record.String(offset + field::kPathCaptionAfterName))});
    }
    return path;
}

// An anchor's position: by its name when the record gives one, else by its number (a command,
// none, or the edge).
int32_t AnchorPosition(const MergeRecord& record, CDispatchPart& menus, uint32_t nameField, uint32_t idField,
                       bool& atEdge) {
    atEdge = false;
    // A name that is not found does not fall back on the number.
    if (record.HasString(nameField)) return FindMenuItemByName(menus, record.String(nameField));
    const int32_t id = MenuRecordNumber(record, idField);
    // The edge is negative too, so it also returns -1; the caller has to look at atEdge before it
    // reads -1 as not found.
    if (id == kAnchorAtEdge) atEdge = true;
    if (id < 0) return -1;
    return FindMenuItemByCommand(menus, GetCommandName(id));
}

// Moves the insertion point to the record's anchors, or closes the group at a group-end record.
void SetMenuInsertPoint(MenuInsertPoint& point, const MergeRecord& record, CDispatchPart& menus) {
    // One name is enough to anchor a record, but without names both numbers must differ from -10.
    // An after number of 5 with a before number of -10 leaves the point where it was.
    const bool anchored = record.HasString(field::kAfterName) || record.HasString(field::kBeforeName) ||
                          (MenuRecordNumber(record, field::kAfterId) != kKeepPoint &&
                           MenuRecordNumber(record, field::kBeforeId) != kKeepPoint);
    if (anchored) {
        point.mode = menu_insert_mode::kAfterCurrent;
        const int32_t count = MenuItemCount(menus);
        // An empty menu has no item to make current, so only the mode is set.
        if (count == 0) return;
        bool atEdge = false;
        int32_t position = AnchorPosition(record, menus, field::kAfterName, field::kAfterId, atEdge);
        // The top is expressed as "before item 1", since no item stands ahead of it to insert
        // after.
        if (atEdge) {
            point.mode = menu_insert_mode::kBeforeCurrent;
            position = 1;
        }
        if (position <= 0) {
            // The before anchor counts only when the after anchor gave no position. Its edge also
            // gives -1, so the line below makes the last item current with the mode still "after":
            // in a menu of 5 items the new one follows item 5.
            position = AnchorPosition(record, menus, field::kBeforeName, field::kBeforeId, atEdge);
            if (position > 0) point.mode = menu_insert_mode::kBeforeCurrent;
        }
        PutLongProperty(menus, u"Current", position > 0 ? position : count);
        return;
    }
    // An unanchored record that carries an item goes on from the point an earlier record left.
    if (MenuRecordNumber(record, field::kItem) != kNoItem) return;
    const int32_t count = MenuItemCount(menus);
    // Both tests are needed: the flag shows that a separator was added since the last group end,
    // and the type check shows that the menu still ends in one, with no item added behind it.
    if (point.separatorAdded && count > 0) {
        const MenuPart last = MenuItemAt(menus, count);
        if (MenuItemType(*last) == menu_item_type::kSeparator) static_cast<void>(DeleteMenuItem(*last, &menus));
    }
    // Cleared even when nothing was deleted, so that the next group starts afresh.
    point.separatorAdded = false;
}

void AddSeparatorOfGroup(MenuInsertPoint& point, CDispatchPart& menus) {
    AddMenuSeparator(menus, point.mode);
    // Lets a later group-end record know that there may be a separator to take away.
    point.separatorAdded = true;
}

void AddSubmenu(MenuInsertPoint& point, const MergeRecord& record, CDispatchPart& menus) {
    const std::u16string_view name = record.String(field::kSubmenuName);
    const std::u16string_view caption = record.String(field::kCaption);
    if (FindMenuItemByName(menus, name) > 0) return;
    MenuPart same;
    // A submenu with the same caption is adopted by giving it the record's name, so the next
    // lookup by name finds it. A command that happens to have this caption is not adopted.
    if (FindMenuItemByCaption(menus, caption, &same) > 0 && MenuItemType(*same) == menu_item_type::kSubmenu) {
        PutTextProperty(*same, u"Name", name);
        return;
    }
    // Comes after the checks for an existing submenu, so applying a record twice does not leave a
    // stray separator.
    if (MenuRecordNumber(record, field::kSeparatorFlag) == 1) AddSeparatorOfGroup(point, menus);
    const std::u16string captionText(caption);
    CMacroValue added;
    RequireMember(CallMethodByName(menus, u"AddMenu", &added, CMacroArgSpec().SetWide(captionText.c_str()),
                                   CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(point.mode)));
    const MenuPart item = RequireObject(added);
    PutTextProperty(*item, u"Name", name);
    if (record.HasString(field::kMessage)) PutTextProperty(*item, u"Message", record.String(field::kMessage));
}

// A separator goes in only where it does not stand next to another, unless the record forces it.
void AddSeparatorItem(MenuInsertPoint& point, const MergeRecord& record, CDispatchPart& menus) {
    kelto::CMacroString caption;
    caption.AppendChars(record.String(field::kCaption).data(), static_cast<uint32_t>(record.String(field::kCaption).size()));
    // On a separator record the caption is an instruction and is not shown as text.
    const bool forced = caption.Compare(u"Force", kCaseBlindCompare) == 0;
    const int32_t count = MenuItemCount(menus);
    if (count == 0 || forced) {
        AddSeparatorOfGroup(point, menus);
        return;
    }
    // Read only once the menu is known to hold items, because RequireObject needs a current one.
    CMacroValue currentValue;
    ReadMember(menus, u"Current", currentValue);
    const MenuPart current = RequireObject(currentValue);
    const int32_t position = IndexOfMenuItem(menus, *current);
    const bool currentIsSeparator = MenuItemType(*current) == menu_item_type::kSeparator;
    // The bounds keep position + 1 inside the menu. With 5 items and the current one at 5 there is
    // no next item, and only the current one's type decides.
    const bool nextIsSeparator =
        position > 0 && position < count && MenuItemType(*MenuItemAt(menus, position + 1)) == menu_item_type::kSeparator;
    if (!currentIsSeparator && !nextIsSeparator) AddSeparatorOfGroup(point, menus);
}

void AddCommandItem(MenuInsertPoint& point, const MergeRecord& record, CDispatchPart& menus, int32_t id) {
    const std::u16string command = GetCommandName(id);
    const std::u16string message = GetHelpTextOf(id);
    // An unknown command (no name) is never added: it could not run.
    if (command.empty() || FindMenuItemByCommand(menus, command) > 0) return;
    // The record's own caption wins over the command's usual one.
    const std::u16string caption =
        record.HasString(field::kCaption) ? std::u16string(record.String(field::kCaption)) : GetMenuCaptionOf(id);
    if (MenuRecordNumber(record, field::kSeparatorFlag) == 1) AddSeparatorOfGroup(point, menus);
    static_cast<void>(AddMenuCommandItem(menus, caption, command, message, point.mode));
}

void AddForRecord(const MergeRecord& record, CDispatchPart& menus) {
    MenuInsertPoint& point = TheMenuInsertPoint();
    // Must run before anything is added, since the adders below read the mode it sets.
    SetMenuInsertPoint(point, record, menus);
    const int32_t item = MenuRecordNumber(record, field::kItem);
    // A submenu name takes precedence over the item number. Without a name, an item of -10 adds
    // nothing: such a record only moves the point or closes a group.
    if (record.HasString(field::kSubmenuName)) {
        AddSubmenu(point, record, menus);
    } else if (item == kSeparatorRecord) {
        AddSeparatorItem(point, record, menus);
    } else if (item >= 0) {
        AddCommandItem(point, record, menus, item);
    }
}

void RemoveCommandOrSeparator(const MergeRecord& record, CDispatchPart& menus) {
    const int32_t item = MenuRecordNumber(record, field::kItem);
    // Only the numeric anchors are used here; anchor names in the record have no effect on a
    // removal.
    if (item == kSeparatorRecord) {
        static_cast<void>(
            DeleteSeparatorBetween(menus, MenuRecordNumber(record, field::kAfterId), MenuRecordNumber(record, field::kBeforeId)));
        return;
    }
    const bool withSeparator = MenuRecordNumber(record, field::kSeparatorFlag) == 1;
    // Stopping when nothing was deleted keeps a record for an absent command from removing a
    // submenu that already held only separators.
    if (DeleteMenuItemsByCommand(menus, GetCommandName(item), withSeparator) == 0) return;
    // A submenu that only its removed commands filled goes too.
    const MenuPart parent = RequireObjectProperty(menus, u"Parent");
    // The menubar test comes first because a top-level menu list has no submenu item above it to
    // delete.
    if (!IsMenubar(*parent) && MenuHoldsOnlySeparators(menus)) static_cast<void>(DeleteMenuItem(*parent, nullptr));
}

// The separator above the named submenu; the submenu itself goes with its last command.
void RemoveSeparatorAboveSubmenu(const MergeRecord& record, CDispatchPart& menus) {
    int32_t position = FindMenuItemByName(menus, record.String(field::kSubmenuName));
    if (position < 0 && record.HasString(field::kCaption)) {
        position = FindMenuItemByCaption(menus, record.String(field::kCaption));
    }
    // Position 1 has nothing above it; for a submenu at 3, item 2 is the one tested.
    if (position >= 2 && MenuItemCount(menus) >= 2) {
        const MenuPart above = MenuItemAt(menus, position - 1);
        if (MenuItemType(*above) == menu_item_type::kSeparator) static_cast<void>(DeleteMenuItem(*above, &menus));
    }
}

// A named submenu without the separator flag, or a group-end record, removes nothing.
void RemoveForRecord(const MergeRecord& record, CDispatchPart& menus) {
    const bool namesSubmenu = record.HasString(field::kSubmenuName);
    if (!namesSubmenu && MenuRecordNumber(record, field::kItem) != kNoItem) {
        RemoveCommandOrSeparator(record, menus);
    } else if (namesSubmenu && MenuRecordNumber(record, field::kSeparatorFlag) == 1) {
        RemoveSeparatorAboveSubmenu(record, menus);
    }
}

}  // namespace

int32_t ApplyMenuMergeRecord(const MergeRecord& record, uint32_t operation, CDispatchPart* given) {
    // When menus are given, the record's menubar name is not looked at.
    MenuPart menus(given);
    if (!menus) {
        try {
            menus = MenusOfNamedMenubar(record);
        } catch (const kelto::CMacroException& error) {
            // Errors for work not built are passed on, and other errors from the lookup become
            // kNoMenubar. The try covers the lookup alone, so an error raised while adding or
            // removing reaches the caller.
            if (IsNotImplementedError(error)) throw;
            kelto::ResetMacroError();
            return menu_record_code::kNoMenubar;
        }
    }
    const bool adds = operation != 0;
    MenuPart target;
    // A path code other than kOk is returned before the target is touched.
    if (const int32_t found = FindMenuPath(*menus, MenuPathOf(record), adds, target); found != menu_path_code::kOk) {
        return found;
    }
    if (adds) {
        AddForRecord(record, *target);
    } else {
        RemoveForRecord(record, *target);
    }
    return menu_record_code::kOk;
}

}  // namespace klib
