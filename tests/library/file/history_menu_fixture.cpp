/*
 * Models a menu tree in which a collection holds its items by counted reference and each item
 * points back, uncounted, to its collection. Items are found by name or by an index from 1, and an
 * item deletes itself through the back pointer, which Add sets. The collection therefore has to
 * outlive any call to Delete on its items.
 */
#include "tests/library/file/history_menu_fixture.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

// Requires a part whose outer object is a CFakeHistoryMenuItem, as those from Add are.
CFakeHistoryMenuItem& ItemOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *dynamic_cast<CFakeHistoryMenuItem*>(part->GetOuterObject());
}

}  // namespace

void CFakeHistoryMenuItem::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, name); }

void CFakeHistoryMenuItem::GetMenus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(menus.Get(), kelto::macro_ref::kAddRef);
}

void CFakeHistoryMenuItem::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    auto& list = owner->items;
    // The item is found by address, as names may repeat. Erasing can drop the last reference to
    // this item, so nothing may use it afterwards.
    list.erase(std::find_if(list.begin(), list.end(), [this](const auto& item) { return &ItemOf(item) == this; }));
}

void CFakeHistoryMenus::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& key = kelto::Dereferenced(*args.GetItem(0));
    if (IsTextValue(key)) {
        const std::u16string wanted = TextOf(key);
        for (const auto& item : items) {
            if (ItemOf(item).name == wanted) {
                result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
                return;
            }
        }
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    const int32_t index = key.ToLong();
    // Index 1 reads items[0]. Testing for less than 1 first keeps a negative index away from the
    // unsigned cast.
    if (index < 1 || static_cast<size_t>(index) > items.size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(items[static_cast<size_t>(index - 1)].Get(), kelto::macro_ref::kAddRef);
}

void CFakeHistoryMenus::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(items.size()));
}

CFakeHistoryMenuItem& CFakeHistoryMenus::Add(std::u16string name) {
    auto* item = new CFakeHistoryMenuItem;
    item->name = std::move(name);
    item->owner = this;
    items.push_back(kelto::AdoptDispatch(item));
    // The reference stays valid when the vector grows, since only the pointers move.
    return *item;
}

std::vector<std::u16string> CFakeHistoryMenus::Names() const {
    std::vector<std::u16string> names;
    for (const auto& item : items) names.push_back(ItemOf(item).name);
    return names;
}

int32_t& CreateFileListCalls() {
    static int32_t calls = 0;
    return calls;
}

void CountCreateFileList(kelto::CMacroArgs&, kelto::CMacroValue&) { ++CreateFileListCalls(); }

}  // namespace klib::test
