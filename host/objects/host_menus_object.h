#pragma once
// A host menu's items and the items themselves: command items, submenus and separators. New
// items go in relative to the collection's current item (the last item until one is chosen),
// after it (mode 1, and the new item becomes current) or before it (mode 2, and the current
// item stays current), so that a run of adds in one mode keeps its order. Each menu knows the menubar or submenu item that holds it,
// and each item the menu it stands in, without owning them.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CMenuItemObject;

class CHostMenusObject : public kelto::CAutomationObject<CHostMenusObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    ~CHostMenusObject() override;

    // Item(position or item Name): a missing item raises the invalid-call error.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The current item, nothing in an empty menu; put: the 1-based position of an item.
    void GetCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AddMenu(caption, 0, mode): a new empty submenu; AddItem(caption, command, 0, mode): a new
    // command item; AddSeparator(mode). Another mode or a nonzero position raises the
    // invalid-call error.
    void AddMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddSeparator(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AddMenuObject(submenu item, mode): another menubar's submenu shown in this menu as well,
    // its items shared (an edit in one shows in both); anything but a submenu item of these
    // menus nor one that holds them raises the invalid-call error.
    void AddMenuObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // TrackPopup(flags, button, x, y): nobody sees this host's screen, so the pop-up is printed
    // ("popup (flags, button, x, y): name | name ...") and no item is chosen.
    void TrackPopup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The menubar or submenu item that holds the menu; the invalid-call error once it is gone.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // A new item at the end (a menu read from a definition).
    CMenuItemObject& Add();
    void Clear();
    size_t Size() const { return items_.size(); }
    CMenuItemObject& At(size_t index) const;
    void SetParent(kelto::CDispatchPart* parent) { parent_ = parent; }
    kelto::CDispatchPart* Parent() const { return parent_; }
    // Whether these menus are the given ones or hold them at any depth.
    bool Holds(const CHostMenusObject& menus) const;
    // Takes the item out; the current item moves back with the items behind it.
    void Remove(const CMenuItemObject& item);

private:
    size_t CurrentPosition() const;
    // A new item of that type at the place the mode gives.
    CMenuItemObject& Insert(int32_t type, const kelto::CMacroArgs& args, uint32_t modeIndex);
    CMenuItemObject& InsertInMode(int32_t type, int32_t mode);

    std::vector<plat::ComPtr<kelto::CDispatchPart>> items_;
    size_t current_ = 0;  // 1-based; 0 for the last item
    kelto::CDispatchPart* parent_ = nullptr;
};

// A command item (type 1), a submenu (type 2, filled on demand when DemandLoad) or a separator
// (type 3).
class CMenuItemObject : public kelto::CAutomationObject<CMenuItemObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CMenuItemObject();
    ~CMenuItemObject() override;

    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCommand(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCommand(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The item's tag: empty for items read from a definition, which stores none.
    void GetTag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMdiMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDemandLoad(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMenus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlLoadSubMenu(stored definition): the items of the definition's menu stored under this
    // menu's text (StoredText).
    void LoadSubMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCommandType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCommandType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete(): the item leaves its menu; an item no longer in one raises the invalid-call error.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The menubar or submenu item holding the item's menu.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The macros the item read from a stored object of the system project (made on first use).
    void GetMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The check mark a popup shows beside the item.
    void GetChecked(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChecked(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the item may be chosen; a popup marks one that may not.
    void GetEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    CHostMenusObject& Items() const;
    // The item becomes a second entry of the submenu: same name, caption and items.
    void ShareSubmenu(const CMenuItemObject& submenu);
    void SetOwner(CHostMenusObject* owner) { owner_ = owner; }
    // The text the menu is stored under (menu_internal_names.h).
    std::u16string StoredText() const;

    int32_t type = 1;
    std::u16string name;
    std::u16string command;
    std::u16string tag;
    std::u16string caption;
    std::u16string message;
    int32_t commandType = 0;
    bool demandLoad = false;
    bool checked = false;
    bool enabled = true;

private:
    plat::ComPtr<kelto::CDispatchPart> menus_;
    plat::ComPtr<kelto::CDispatchPart> macros_;
    CHostMenusObject* owner_ = nullptr;
};

}  // namespace khost
