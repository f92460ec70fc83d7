/*
 * Implements menubars that macros fill from a stored definition, change and write back, and the
 * collection that owns them. ReadFrom creates the top-level items of a menubar and leaves their
 * submenus empty until LoadSubMenu fills them from a definition. WriteTo turns the items back into
 * text, taking the items of unfilled submenus from the definition the bar read last. The
 * collection holds the references to its bars, while a bar points back to its owner only until it
 * is deleted or detached.
 */
#include "host/objects/menubars_object.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/menu_internal_names.h"
#include "host/objects/project_element_object.h"

namespace khost {
namespace {

// The stored definition that an argument holds.
const CStoredDefinitionObject& DefinitionOf(const kelto::CMacroArgs& args) {
    // Raises a type mismatch for an object that is not a stored definition. The reference returned
    // is to be used only while the argument still holds that object.
    const auto object = ObjectArgument(args, 0);
    auto* stored = dynamic_cast<CStoredDefinitionObject*>(object->GetOuterObject());
    if (stored == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    return *stored;
}

constexpr int32_t kSubmenuType = 2;
constexpr int32_t kSeparatorType = 3;
constexpr char16_t kStoredMenuSeparator = u';';
constexpr char16_t kStoredItemsMark = u':';
constexpr char16_t kStoredItemSeparator = u',';

// Marks that would split a menu's name or an item's command when read back.
constexpr std::u16string_view kMenuNameMarks = u";:";
// ":" is allowed in a command because the reader splits a menu at its first ":" only: "Edit:a:b"
// reads back as the menu "Edit" with the item "a:b".
constexpr std::u16string_view kItemMarks = u";,";

bool IsStorable(std::u16string_view text, std::u16string_view marks) {
    return text.find_first_of(marks) == std::u16string_view::npos;
}

// The stored text has no form for a command at the top, a submenu below a menu, or a name
// holding its marks (or a command "-", read back as a separator): writing would lose them.
[[noreturn]] void RaiseUnstorable() { kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall); }

// The unchecked cast relies on the collection's Add, which puts nothing but CMenuBarObject parts
// into the list.
CMenuBarObject& BarOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *static_cast<CMenuBarObject*>(part->GetOuterObject());
}

constexpr int32_t kPopupKind = 2;

// The stored command items (and separators) as the items of `menus`, in place of those it had.
void FillCommandItems(CHostMenusObject& menus, std::u16string_view stored) {
    // Clearing first makes a repeated fill replace the items instead of doubling them.
    menus.Clear();
    for (const std::u16string_view command : SplitMenuItems(stored)) {
        CMenuItemObject& item = menus.Add();
        if (command == kStoredSeparatorItem) {
            item.type = kSeparatorType;
        } else {
            item.name = item.command = std::u16string(command);
        }
    }
}

}  // namespace

void CMenuItemObject::LoadSubMenu(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The lookup uses the stored text, not the name, since a known menu is named "File" but stands
    // in the definition as "ファイル".
    const MenuDefinition::Menu* menu = DefinitionOf(args).Menus().Find(StoredText());
    // A menu without ":" leaves the present items alone, while one with ":" and nothing after it
    // has an empty text and so empties them.
    if (menu == nullptr || !menu->items) return;
    FillCommandItems(Items(), *menu->items);
}

CMenuBarObject::CMenuBarObject(CMenuBarsObject& owner, std::u16string name, int32_t kind)
    : owner_(&owner), name_(std::move(name)), kind_(kind), menus_(kelto::AdoptDispatch(new CHostMenusObject)) {
    Menus().SetParent(&DispatchPart());
}

// GetMenus hands out references, so a macro may still hold the menus when the bar goes; the link
// back to the bar has to be cut.
CMenuBarObject::~CMenuBarObject() { Menus().SetParent(nullptr); }

CHostMenusObject& CMenuBarObject::Menus() const { return *static_cast<CHostMenusObject*>(menus_->GetOuterObject()); }

void CMenuBarObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CMenuBarObject::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kind_); }
void CMenuBarObject::GetMenus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(menus_.Get(), kelto::macro_ref::kAddRef);
}

void CMenuBarObject::GetBuiltIn(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

void CMenuBarObject::ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CStoredDefinitionObject& stored = DefinitionOf(args);
    // Kept as a copy because DefinitionOfMenus needs it later for submenus that were never filled,
    // whatever happens to the object it came from.
    definition_ = stored.Text();
    CHostMenusObject& menus = Menus();
    menus.Clear();
    // A popup has no top level of its own: the items of the first stored menu go straight into it,
    // and that menu's name and any later menus are ignored.
    if (kind_ == kPopupKind) {
        const auto& read = stored.Menus().Menus();
        if (!read.empty() && read.front().items) FillCommandItems(menus, *read.front().items);
        return;
    }
    for (const MenuDefinition::Menu& menu : stored.Menus().Menus()) {
        CMenuItemObject& item = menus.Add();
        item.type = 2;
        // Only the heading is made here; the item stays empty until its commands are loaded.
        item.demandLoad = true;
        item.caption = std::u16string(menu.name);
        // The caption keeps the stored text and the name becomes the internal one where there is
        // one, so StoredMenuText can lead back to the same stored text.
        item.name = std::u16string(InternalMenuName(menu.name).value_or(menu.name));
    }
}

void CMenuBarObject::WriteTo(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto object = ObjectArgument(args, 0);
    auto* stored = dynamic_cast<CStoredDefinitionObject*>(object->GetOuterObject());
    if (stored == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    // The whole text is built before SetText is called, so a menu that cannot be stored raises an
    // error and leaves the target's text as it was.
    stored->SetText(DefinitionOfMenus());
}

// With "ファイル:Open,-;編集:Undo" read and only the second menu filled and given Redo, the result is
// "ファイル:Open,-;編集:Undo,Redo": the first menu's items come from definition_, the second's from its
// item objects.
std::u16string CMenuBarObject::DefinitionOfMenus() const {
    const MenuDefinition read(definition_);
    const CHostMenusObject& menus = Menus();
    std::u16string text;
    for (size_t i = 0; i < menus.Size(); ++i) {
        const CMenuItemObject& menu = menus.At(i);
        const std::u16string stored = menu.StoredText();
        if (menu.type != kSubmenuType || !IsStorable(stored, kMenuNameMarks)) RaiseUnstorable();
        if (i > 0) text += kStoredMenuSeparator;
        text += stored;
        const CHostMenusObject& items = menu.Items();
        if (items.Size() == 0) {
            // Never filled, or left empty: as it was read.
            const MenuDefinition::Menu* before = read.Find(stored);
            // A menu that had no ":" when read, or was not in the definition at all, is written as
            // its name alone.
            if (before && before->items) (text += kStoredItemsMark) += *before->items;
            continue;
        }
        text += kStoredItemsMark;
        for (size_t j = 0; j < items.Size(); ++j) {
            const CMenuItemObject& item = items.At(j);
            if (j > 0) text += kStoredItemSeparator;
            if (item.type == kSeparatorType) {
                text += kStoredSeparatorItem;
            } else if (item.type == kSubmenuType || !IsStorable(item.command, kItemMarks) ||
                       item.command == kStoredSeparatorItem) {
                RaiseUnstorable();
            } else {
                text += item.command;
            }
        }
    }
    return text;
}

void CMenuBarObject::Free(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // Without this, a menu added later under an old name and left empty would be written with the
    // old items.
    definition_.clear();
    Menus().Clear();
}

void CMenuBarObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (owner_ == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The collection's reference may be the last one, and Remove drops it; this one keeps the bar
    // alive until the method returns.
    const plat::ComPtr<kelto::CDispatchPart> keepAlive(&DispatchPart());
    CMenuBarsObject* owner = owner_;
    // Cleared before the removal, so a macro still holding the bar gets an invalid-call error from
    // a second Delete or from Activate.
    owner_ = nullptr;
    owner->Remove(*this);
}

void CMenuBarObject::Activate(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (owner_ == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    owner_->SetActive(*this);
}

CMenuBarsObject::~CMenuBarsObject() {
    // Bars handed out by Item or Add can outlive the collection, so they are detached before its
    // references are dropped.
    for (const auto& bar : bars_) BarOf(bar).Detach();
}

// Compares names exactly and returns a pointer without adding a reference; Item adds one when it
// hands the bar out.
kelto::CDispatchPart* CMenuBarsObject::Find(std::u16string_view name) const {
    for (const auto& bar : bars_) {
        if (BarOf(bar).Name() == name) return bar.Get();
    }
    return nullptr;
}

void CMenuBarsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CDispatchPart* const found =
        NamedOrNumberedItem(args, bars_, [this](std::u16string_view name) { return Find(name); });
    if (found == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CMenuBarsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(bars_.size()));
}

void CMenuBarsObject::IsExisted(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(Find(ArgumentText(args, 0)) != nullptr ? -1 : 0);
}

void CMenuBarsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    // Refusing empty and repeated names keeps a lookup by name down to one possible bar.
    if (name.empty() || Find(name) != nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    bars_.push_back(kelto::AdoptDispatch(new CMenuBarObject(*this, name, args.GetItem(1)->ToLong())));
    // The new bar is held by the list as well as by the result, so it stays when the macro drops
    // the result. It does not become the active one.
    result.SetObject(bars_.back().Get(), kelto::macro_ref::kAddRef);
}

// Only the address is kept, with no reference, so being active does not keep a bar alive.
void CMenuBarsObject::SetActive(const CMenuBarObject& bar) { active_ = &bar; }

void CMenuBarsObject::GetActive(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The stored address is compared with the bars in the list and not followed; with no match the
    // result is Nothing.
    const auto found = std::find_if(bars_.begin(), bars_.end(), [&](const auto& held) { return &BarOf(held) == active_; });
    if (found == bars_.end()) {
        result.SetObject(nullptr, 0);
        return;
    }
    result.SetObject(found->Get(), kelto::macro_ref::kAddRef);
}

void CMenuBarsObject::Remove(const CMenuBarObject& bar) {
    // Forgetting the address matters because a bar created later could be given the same one and
    // would then pass for the active bar.
    if (active_ == &bar) active_ = nullptr;
    bars_.erase(std::remove_if(bars_.begin(), bars_.end(), [&](const auto& held) { return &BarOf(held) == &bar; }),
                bars_.end());
}

}  // namespace khost
