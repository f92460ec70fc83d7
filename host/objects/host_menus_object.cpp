/*
 * Lets macros build and read a menu as nested collections: a collection holds counted references
 * to its items, and each item holds a collection of its own for what lies below it. The links
 * upward, from item to collection and from collection to holding item, are plain pointers, so
 * whichever side goes first must have them cleared. Macro calls that add items meet in
 * InsertInMode, which places the new item by the current position and then adjusts that position;
 * Add only appends. One collection can hang under several items through AddMenuObject, so walks
 * downward have to allow for meeting it twice.
 */
#include "host/objects/host_menus_object.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>
#include <vector>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/menu_internal_names.h"
#include "host/objects/stored_macros_object.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

constexpr int32_t kInsertAfterCurrent = 1;
constexpr int32_t kInsertBeforeCurrent = 2;
constexpr int32_t kSubmenuType = 2;
constexpr int32_t kSeparatorType = 3;

// The unchecked cast holds because items_ is filled only by Add and InsertInMode, and both put in
// a CMenuItemObject.
CMenuItemObject& ItemOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *static_cast<CMenuItemObject*>(part->GetOuterObject());
}

[[noreturn]] void RaiseInvalidMenuCall() { kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall); }

// An argument left off the end of the call gives the default; one passed by reference is followed
// to its value first.
int32_t OptionalLong(const kelto::CMacroArgs& args, uint32_t index, int32_t absent) {
    return args.GetCount() > index ? kelto::Dereferenced(*args.GetItem(index)).ToLong() : absent;
}

}  // namespace

// A macro may still hold an item after its menu is gone. With the owner cleared, Delete and Parent
// on that item raise invalid-call instead of following a dangling pointer.
CHostMenusObject::~CHostMenusObject() {
    for (const auto& item : items_) ItemOf(item).SetOwner(nullptr);
}

void CHostMenusObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CDispatchPart* const found = NamedOrNumberedItem(args, items_, [this](std::u16string_view name) {
        // Names are compared exactly, case included, and the first of several equal names wins.
        // Captions are not searched, so a submenu made by AddMenu is not found by its caption.
        for (const auto& item : items_) {
            if (ItemOf(item).name == name) return item.Get();
        }
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // requires.
        return static_cast<kelto::CDispatchPart*>(nullptr);
    });
    if (found == nullptr) RaiseInvalidMenuCall();
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CHostMenusObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(items_.size()));
}

// Turns the stored 0 into the position of the last item; the answer is 0 only for an empty menu.
size_t CHostMenusObject::CurrentPosition() const { return current_ == 0 ? items_.size() : current_; }

void CHostMenusObject::GetCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const size_t position = CurrentPosition();
    // In an empty menu the result is left as it came.
    if (position != 0) result.SetObject(items_[position - 1].Get(), kelto::macro_ref::kAddRef);
}

void CHostMenusObject::PutCurrent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t position = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    // The stored 0 for "last item" cannot be put from a macro; positions run from 1 to the item
    // count.
    if (position < 1 || static_cast<size_t>(position) > items_.size()) RaiseInvalidMenuCall();
    current_ = static_cast<size_t>(position);
}

// The position argument stands just before the mode, hence modeIndex - 1. AddSeparator passes 0
// because its mode comes first and it has no position to check.
CMenuItemObject& CHostMenusObject::Insert(int32_t type, const kelto::CMacroArgs& args, uint32_t modeIndex) {
    if (modeIndex > 0 && OptionalLong(args, modeIndex - 1, 0) != 0) RaiseInvalidMenuCall();
    return InsertInMode(type, OptionalLong(args, modeIndex, kInsertAfterCurrent));
}

CMenuItemObject& CHostMenusObject::InsertInMode(int32_t type, int32_t mode) {
    // Checked before anything is created, so a refused mode leaves the menu as it was.
    if (mode != kInsertAfterCurrent && mode != kInsertBeforeCurrent) RaiseInvalidMenuCall();
    const size_t current = CurrentPosition();
    // The 1-based current position is also the 0-based index just behind the current item. With
    // current 2 of 3, mode 1 inserts at index 2 and mode 2 at index 1; an empty menu takes index 0
    // in both modes.
    const size_t at = mode == kInsertAfterCurrent || current == 0 ? current : current - 1;
    auto* item = new CMenuItemObject;
    item->type = type;
    item->SetOwner(this);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), kelto::AdoptDispatch(item));
    // With current 2, mode 1 moves to 3, the new item, and mode 2 also gives 3, where the old
    // current item now stands after being pushed back. The first item of an empty menu becomes
    // current in either mode.
    current_ = mode == kInsertAfterCurrent || current == 0 ? at + 1 : current + 1;
    return *item;
}

void CHostMenusObject::AddMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CMenuItemObject& item = Insert(kSubmenuType, args, 2);
    item.caption = ArgumentText(args, 0);
    result.SetObject(&item.DispatchPart(), kelto::macro_ref::kAddRef);
}

void CHostMenusObject::AddItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CMenuItemObject& item = Insert(1, args, 3);
    item.caption = ArgumentText(args, 0);
    // The command text serves as the name too, so Item finds the new entry by its command until
    // the name is changed.
    item.name = item.command = ArgumentText(args, 1);
    result.SetObject(&item.DispatchPart(), kelto::macro_ref::kAddRef);
}

void CHostMenusObject::AddSeparator(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    static_cast<void>(Insert(kSeparatorType, args, 0));
}

void CHostMenusObject::AddMenuObject(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> given = ObjectArgument(args, 0);
    const auto* submenu = given ? dynamic_cast<const CMenuItemObject*>(given->GetOuterObject()) : nullptr;
    // The argument can be any object, hence the checked cast. The Holds test keeps a menu from
    // ending up inside itself, which would be an endless nesting and a ring of references that
    // never reach zero.
    if (submenu == nullptr || submenu->type != kSubmenuType || submenu->Items().Holds(*this)) RaiseInvalidMenuCall();
    InsertInMode(kSubmenuType, OptionalLong(args, 1, kInsertAfterCurrent)).ShareSubmenu(*submenu);
}

// Walks down with its own stack instead of recursion. The seen set lets a submenu shared by
// several items be visited once.
bool CHostMenusObject::Holds(const CHostMenusObject& menus) const {
    std::vector<const CHostMenusObject*> pending{this};
    std::unordered_set<const CHostMenusObject*> seen{this};
    while (!pending.empty()) {
        const CHostMenusObject* next = pending.back();
        pending.pop_back();
        if (next == &menus) return true;
        for (const auto& item : next->items_) {
            const CHostMenusObject* below = &ItemOf(item).Items();
            if (ItemOf(item).type == kSubmenuType && seen.insert(below).second) pending.push_back(below);
        }
    }
    return false;
}

void CHostMenusObject::TrackPopup(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::cout << "popup (";
    // All four arguments are read without a count check, so the call relies on having them.
    for (uint32_t i = 0; i < 4; ++i) std::cout << (i ? ", " : "") << kelto::Dereferenced(*args.GetItem(i)).ToLong();
    std::cout << "):";
    for (size_t i = 0; i < items_.size(); ++i) {
        // The name is printed, not the caption, so a separator, or a submenu with only a caption,
        // shows as an empty place between the bars.
        std::cout << (i ? " | " : " ") << plat::Utf16ToUtf8(ItemOf(items_[i]).name) << (ItemOf(items_[i]).checked ? " [checked]" : "")
                  << (ItemOf(items_[i]).enabled ? "" : " [disabled]");
    }
    std::cout << '\n';
}

void CHostMenusObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (parent_ == nullptr) RaiseInvalidMenuCall();
    result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

// The current position is not touched: while it is 0, it goes on meaning the last item, now the
// new one.
CMenuItemObject& CHostMenusObject::Add() {
    auto* item = new CMenuItemObject;
    item->SetOwner(this);
    items_.push_back(kelto::AdoptDispatch(item));
    return *item;
}

void CHostMenusObject::Clear() {
    for (const auto& item : items_) ItemOf(item).SetOwner(nullptr);
    items_.clear();
    current_ = 0;
}

// The index is 0-based, unlike the macro positions; one out of range throws the standard library's
// exception, not a macro error.
CMenuItemObject& CHostMenusObject::At(size_t index) const { return ItemOf(items_.at(index)); }

void CHostMenusObject::Remove(const CMenuItemObject& item) {
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& held) { return &ItemOf(held) == &item; });
    if (found == items_.end()) return;
    const size_t position = static_cast<size_t>(found - items_.begin()) + 1;
    // Cleared before the erase, which may release the last reference and destroy the item.
    ItemOf(*found).SetOwner(nullptr);
    items_.erase(found);
    // With current 3, removing item 1 gives 2, so the same item stays current. Removing item 3
    // itself makes item 2 current; removing a current first item leaves 1, or 0 when the menu is
    // now empty. A stored 0 matches neither case and still means the last item.
    if (position < current_) {
        --current_;
    } else if (position == current_) {
        current_ = position > 1 ? position - 1 : (items_.empty() ? 0 : 1);
    }
}

// Every item gets a collection, command items and separators included, so Items() needs no null
// check.
CMenuItemObject::CMenuItemObject() : menus_(kelto::AdoptDispatch(new CHostMenusObject)) {
    Items().SetParent(&DispatchPart());
}

CMenuItemObject::~CMenuItemObject() {
    // A second entry of a shared submenu is not that collection's parent and must leave the link
    // alone. When the original item goes, the link is cleared even if other entries still show the
    // collection, and its Parent then raises invalid-call.
    if (Items().Parent() == &DispatchPart()) Items().SetParent(nullptr);
}

void CMenuItemObject::ShareSubmenu(const CMenuItemObject& submenu) {
    name = submenu.name;
    caption = submenu.caption;
    message = submenu.message;
    commandType = submenu.commandType;
    demandLoad = submenu.demandLoad;
    // The reference is shared, not the items copied, and the collection made in the constructor is
    // let go. The parent stays the original submenu item; check mark, enabled state, tag and
    // command remain this entry's own.
    menus_ = submenu.menus_;
}

std::u16string CMenuItemObject::StoredText() const { return std::u16string(StoredMenuText(name, caption)); }

CHostMenusObject& CMenuItemObject::Items() const { return *static_cast<CHostMenusObject*>(menus_->GetOuterObject()); }

void CMenuItemObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(type); }
void CMenuItemObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name); }
void CMenuItemObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) { name = ArgumentText(args, 0); }
void CMenuItemObject::GetCommand(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, command); }
void CMenuItemObject::PutCommand(kelto::CMacroArgs& args, kelto::CMacroValue&) { command = ArgumentText(args, 0); }
void CMenuItemObject::GetTag(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, tag); }
void CMenuItemObject::PutTag(kelto::CMacroArgs& args, kelto::CMacroValue&) { tag = ArgumentText(args, 0); }
void CMenuItemObject::GetMdiMenu(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }
// Automation's True is -1, with all bits set, so the flag is not passed on as 1.
void CMenuItemObject::GetDemandLoad(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(demandLoad ? -1 : 0); }
void CMenuItemObject::GetMenus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(menus_.Get(), kelto::macro_ref::kAddRef);
}
void CMenuItemObject::GetMacros(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Made once and kept, so later calls return the same collection.
    if (!macros_) macros_ = kelto::AdoptDispatch(new CStoredMacrosObject);
    result.SetObject(macros_.Get(), kelto::macro_ref::kAddRef);
}
void CMenuItemObject::GetEnabled(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(enabled ? -1 : 0); }
void CMenuItemObject::PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    enabled = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}
void CMenuItemObject::GetChecked(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(checked ? -1 : 0); }
void CMenuItemObject::PutChecked(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    checked = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}
void CMenuItemObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption); }
void CMenuItemObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption = ArgumentText(args, 0); }
void CMenuItemObject::GetMessage(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, message); }
void CMenuItemObject::PutMessage(kelto::CMacroArgs& args, kelto::CMacroValue&) { message = ArgumentText(args, 0); }
void CMenuItemObject::GetCommandType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(commandType); }
void CMenuItemObject::PutCommandType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    commandType = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CMenuItemObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (owner_ == nullptr) RaiseInvalidMenuCall();
    // Remove drops the menu's reference and uses the item until then; this one keeps the object
    // alive until the call is over. Remove also clears owner_, so a second Delete raises
    // invalid-call.
    const plat::ComPtr<kelto::CDispatchPart> keepAlive(&DispatchPart());
    owner_->Remove(*this);
}

void CMenuItemObject::GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (owner_ == nullptr) RaiseInvalidMenuCall();
    // The answer is the holder of the item's menu, not the menu itself, and raises invalid-call
    // too when that menu has no holder.
    owner_->GetParent(args, result);
}

}  // namespace khost
