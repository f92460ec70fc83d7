#include "library/menus/menu_merge_record.h"

#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/menubar_names.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using MenusPtr = plat::ComPtr<CDispatchPart>;

namespace field {
constexpr uint32_t kItem = 12;
constexpr uint32_t kSubmenuName = 16;
constexpr uint32_t kAfterId = 48;
constexpr uint32_t kBeforeId = 56;
constexpr uint32_t kCaption = 64;
constexpr uint32_t kSeparatorFlag = 72;
constexpr uint32_t kPathNames[] = {76, 84, 92};
}  // namespace field

constexpr int32_t kNoItem = -10;
constexpr int32_t kSeparatorRecord = -1;
constexpr int32_t kSubmenuType = 2;
constexpr int32_t kSeparatorType = 3;
constexpr int32_t kCommandNameKind = 2;

int32_t MenuRecordNumber(const MergeRecord& record, uint32_t offset) { return static_cast<int32_t>(record.Field(offset)); }

MenusPtr MenuItemAt(CDispatchPart& menus, int32_t position) {
    CMacroValue item;
    CallDefaultMember(menus, item, CMacroArgSpec().SetLong(position));
    return RequireObject(item);
}

int32_t MenuItemCount(CDispatchPart& menus) { return ReadLongMember(menus, u"Count"); }

bool IsMenuSeparatorAt(CDispatchPart& menus, int32_t position) {
    return ReadLongMember(*MenuItemAt(menus, position), u"TYPE") == kSeparatorType;
}

// The 1-based position of the first item whose text member equals the text; -1 when none. An
// empty text (a command the host does not know) finds nothing: separators and submenus have no
// command.
int32_t FindMenuItemBy(CDispatchPart& menus, const char16_t* member, std::u16string_view text) {
    if (text.empty()) return -1;
    const int32_t count = MenuItemCount(menus);
    for (int32_t i = 1; i <= count; ++i) {
        if (ReadTextMember(*MenuItemAt(menus, i), member) == text) return i;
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
    return GetPropertyByName(parent, u"BuiltIn", builtIn);
}

// Deletes the item, except the last menu of a menubar: 0, or -1 when it stays.
int32_t DeleteMenuItem(CDispatchPart& item, CDispatchPart* menus) {
    MenusPtr owner(menus);
    const MenusPtr parent = RequireObjectProperty(menus ? *menus : item, u"Parent");
    if (!owner) owner = RequireObjectProperty(*parent, u"Menus");
    if (IsMenubar(*parent) && MenuItemCount(*owner) <= 1) return -1;
    CallPlainMethod(item, u"Delete");
    return 0;
}

// Deletes every item of the command, each with the separator above it when asked: the count.
int32_t DeleteMenuItemsByCommand(CDispatchPart& menus, std::u16string_view command, bool withSeparator) {
    std::vector<MenusPtr> doomed;
    if (command.empty()) return 0;  // an unknown command, not every item without one
    MenusPtr previous;
    const int32_t count = MenuItemCount(menus);
    for (int32_t i = 1; i <= count; ++i) {
        MenusPtr item = MenuItemAt(menus, i);
        if (ReadTextMember(*item, u"Command") == command) {
            if (withSeparator && previous && ReadLongMember(*previous, u"TYPE") == kSeparatorType) {
                doomed.push_back(previous);
            }
            doomed.push_back(item);
        }
        previous = std::move(item);
    }
    for (const MenusPtr& item : doomed) static_cast<void>(DeleteMenuItem(*item, &menus));
    return static_cast<int32_t>(doomed.size());
}

// Deletes the separator after the "after" command or else before the "before" command.
void DeleteSeparatorBetween(CDispatchPart& menus, int32_t afterId, int32_t beforeId) {
    const int32_t count = MenuItemCount(menus);
    if (count == 0) return;
    const int32_t after = afterId >= 0 ? FindMenuItemBy(menus, u"Command", GetCommandName(afterId)) : -1;
    if (after > 0 && after < count && IsMenuSeparatorAt(menus, after + 1)) {
        static_cast<void>(DeleteMenuItem(*MenuItemAt(menus, after + 1), &menus));
        return;
    }
    const int32_t before = beforeId >= 0 ? FindMenuItemBy(menus, u"Command", GetCommandName(beforeId)) : -1;
    if (before >= 2 && IsMenuSeparatorAt(menus, before - 1)) {
        static_cast<void>(DeleteMenuItem(*MenuItemAt(menus, before - 1), &menus));
    }
}

// The menus at the end of the record's submenu path: 0, -3 when a level is missing, -255 when
// one is no submenu.
int32_t FindMenuPath(const MergeRecord& record, MenusPtr& menus) {
    for (const uint32_t offset : field::kPathNames) {
        const std::u16string name(record.String(offset));
        if (name.empty()) break;
        CMacroValue found;
        try {
            CallDefaultMember(*menus, found, CMacroArgSpec().SetWide(name.c_str()));
        } catch (const kelto::CMacroException& error) {
            if (IsNotImplementedError(error)) throw;
            kelto::ResetMacroError();
            return menu_record_code::kPathMissing;
        }
        const auto item = ObjectOf(found);
        if (!item || ReadLongMember(*item, u"TYPE") != kSubmenuType) return menu_record_code::kPathNotSubmenu;
        menus = RequireObjectProperty(*item, u"Menus");
    }
    return menu_record_code::kOk;
}

// The record may name the main menu by its stored name; the host knows it by its own.
MenusPtr MenusOfNamedMenubar(const MergeRecord& record) {
    const std::u16string_view stored = record.String(merge_field::kMenubarName);
    const std::u16string name(stored == menubar_name::kMainStored ? menubar_name::kMain : stored);
    CMacroValue bar;
    RequireMember(CallMethodByName(*RequireGlobal(u"MenuBars"), u"Item", &bar, CMacroArgSpec().SetWide(name.c_str())));
    return RequireObjectProperty(*RequireObject(bar), u"Menus");
}

void RemoveCommandOrSeparator(const MergeRecord& record, CDispatchPart& menus) {
    const int32_t item = MenuRecordNumber(record, field::kItem);
    if (item == kSeparatorRecord) {
        DeleteSeparatorBetween(menus, MenuRecordNumber(record, field::kAfterId), MenuRecordNumber(record, field::kBeforeId));
        return;
    }
    const bool withSeparator = MenuRecordNumber(record, field::kSeparatorFlag) == 1;
    if (DeleteMenuItemsByCommand(menus, GetCommandName(item), withSeparator) == 0) return;
    // A submenu that only its removed commands filled goes too.
    const MenusPtr parent = RequireObjectProperty(menus, u"Parent");
    if (!IsMenubar(*parent) && MenuHoldsOnlySeparators(menus)) static_cast<void>(DeleteMenuItem(*parent, nullptr));
}

// The separator above the named submenu; the submenu itself goes with its last command.
void RemoveSeparatorAboveSubmenu(const MergeRecord& record, CDispatchPart& menus) {
    int32_t position = FindMenuItemBy(menus, u"Name", record.String(field::kSubmenuName));
    if (position < 0 && record.HasString(field::kCaption)) {
        position = FindMenuItemBy(menus, u"Caption", record.String(field::kCaption));
    }
    if (position >= 2 && MenuItemCount(menus) >= 2 && IsMenuSeparatorAt(menus, position - 1)) {
        static_cast<void>(DeleteMenuItem(*MenuItemAt(menus, position - 1), &menus));
    }
}

}  // namespace

std::u16string GetCommandName(int32_t commandId) {
    CMacroValue name;
    RequireMember(CallMethodByName(*RequireGlobal(u"KeltoStatus"), u"GetName", &name, CMacroArgSpec().SetLong(commandId),
                                   CMacroArgSpec().SetLong(kCommandNameKind)));
    return TextOf(name);
}

int32_t ApplyMenuMergeRecord(const MergeRecord& record, uint32_t operation, CDispatchPart* given) {
    // Adding submenus, separators and commands at the record's insertion point is not built yet.
    if (operation != 0) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    MenusPtr menus(given);
    if (!menus) {
        try {
            menus = MenusOfNamedMenubar(record);
        } catch (const kelto::CMacroException& error) {
            if (IsNotImplementedError(error)) throw;
            kelto::ResetMacroError();
            return menu_record_code::kNoMenubar;
        }
    }
    if (const int32_t found = FindMenuPath(record, menus); found != menu_record_code::kOk) return found;
    const bool namesSubmenu = record.HasString(field::kSubmenuName);
    if (!namesSubmenu && MenuRecordNumber(record, field::kItem) != kNoItem) {
        RemoveCommandOrSeparator(record, *menus);
    } else if (namesSubmenu && MenuRecordNumber(record, field::kSeparatorFlag) == 1) {
        RemoveSeparatorAboveSubmenu(record, *menus);
    }
    return menu_record_code::kOk;
}

}  // namespace klib
