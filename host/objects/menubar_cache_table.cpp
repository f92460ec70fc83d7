/*
 * Keeps a bounded table of menus with their commands, filled by AddMenu followed by AddCommand for
 * that menu, or by Load, which goes through the same two calls. Apply then works out the greyed
 * flags that IsGreyed reports. Store writes names, MDI flags and commands but not the flags, so
 * Apply has to run again after a Load.
 */
#include "host/objects/menubar_cache_table.h"

#include <algorithm>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "host/objects/host_value.h"
#include "library/frame/macro_text_value.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

const MacroArray* ArrayOf(const CMacroValue* value) {
    return value && value->GetType() == kelto::macro_type::kArray ? value->GetArray() : nullptr;
}

}  // namespace

void MenubarCacheTable::AddMenu(std::u16string name, bool mdi) {
    // Past the limit the menu is dropped and the flag is cleared; otherwise its commands would
    // land in the last menu that was kept.
    lastMenuKept_ = menus_.size() < kMaxMenus;
    if (lastMenuKept_) menus_.push_back({std::move(name), mdi, {}, false});
}

void MenubarCacheTable::AddCommand(std::u16string command) {
    if (!lastMenuKept_ || menus_.empty() || menus_.back().commands.size() >= kMaxCommands) return;
    menus_.back().commands.push_back(std::move(command));
}

void MenubarCacheTable::Apply(const std::function<bool(const std::u16string&)>& mayRun, bool disabled) {
    for (Menu& menu : menus_) {
        // none_of is true for an empty list, so a menu without commands is greyed too, unless
        // `disabled` is set.
        menu.greyed = !disabled && std::none_of(menu.commands.begin(), menu.commands.end(), mayRun);
    }
}

bool MenubarCacheTable::IsGreyed(int32_t menu) const {
    return menu >= 1 && static_cast<size_t>(menu) <= menus_.size() && menus_[static_cast<size_t>(menu) - 1].greyed;
}

void MenubarCacheTable::Store(CMacroValue& result) const {
    result.MakeArray();
    int32_t index = 0;
    for (const Menu& menu : menus_) {
        // The index is raised before use, so the first menu gets key 1, the numbering IsGreyed
        // expects.
        CMacroValue& entry = result.GetArray()->Slot(MacroArray::Key{++index});
        entry.MakeArray();
        SetResultText(entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"Name")}), menu.name);
        entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"MDI")}).SetBool(menu.mdi);
        CMacroValue& items = entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"Items")});
        items.MakeArray();
        int32_t position = 0;
        for (const std::u16string& command : menu.commands) SetResultText(items.GetArray()->Slot(MacroArray::Key{++position}), command);
    }
}

void MenubarCacheTable::Load(const CMacroValue& stored) {
    menus_.clear();
    const MacroArray* entries = ArrayOf(&stored);
    if (!entries) return;
    entries->ForEach([&](const MacroArray::Key&, const CMacroValue& element) {
        const MacroArray* entry = ArrayOf(&element);
        if (!entry) return;
        const CMacroValue* name = entry->Find(MacroArray::Key{std::u16string(u"Name")});
        const CMacroValue* mdi = entry->Find(MacroArray::Key{std::u16string(u"MDI")});
        // An element without a text name is left before its items are read, so they cannot be
        // added to the menu before it. A missing or non-boolean MDI only counts as false.
        if (!name || name->GetType() != kelto::macro_type::kString) return;
        AddMenu(klib::TextOf(*name), mdi && mdi->GetType() == kelto::macro_type::kBool && mdi->ToBool());
        const MacroArray* items = ArrayOf(entry->Find(MacroArray::Key{std::u16string(u"Items")}));
        if (!items) return;
        items->ForEach([&](const MacroArray::Key&, const CMacroValue& command) {
            if (command.GetType() == kelto::macro_type::kString) AddCommand(klib::TextOf(command));
        });
    });
}

}  // namespace khost
