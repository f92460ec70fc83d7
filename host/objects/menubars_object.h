#pragma once
// The host's menubars ("MenuBars"): menubars added by name and kind, found by name or 1-based
// position, each with its top-level menus (host_menus_object.h). A menubar reads its menus from
// a stored definition and writes that definition back; a demand-load submenu fills its items
// from the definition on request. A stored menubar definition is text: top-level menus
// separated by ";", each its name, then ":" and its command items separated by "," (a separator
// is "-", kStoredSeparatorItem).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/host_menus_object.h"

namespace khost {

class CMenuBarsObject;

class CMenuBarObject : public kelto::CAutomationObject<CMenuBarObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CMenuBarObject(CMenuBarsObject& owner, std::u16string name, int32_t kind);
    ~CMenuBarObject() override;

    const std::u16string& Name() const { return name_; }
    // The collection is going away: Delete no longer reaches it.
    void Detach() { owner_ = nullptr; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMenus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // False: every menubar here is made from a definition, none is built into the host. Its
    // presence tells a menubar from a submenu item.
    void GetBuiltIn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ReadFrom(stored definition): the top-level menus, each a demand-load submenu without items;
    // a popup menubar (kind 2) has no menus to open, and takes the first menu's command items as
    // its own.
    void ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // WriteTo(stored definition): the menus as they stand, into the target's Text; a menu never
    // filled keeps the items it was read with. Menus the text cannot hold (a command at the top,
    // a submenu below a menu, a menu name holding ";" or ":", a command holding ";" or "," or
    // written "-") raise the invalid-call error.
    void WriteTo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Free(): the menubar's menus and stored definition are emptied.
    void Free(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete(): the menubar leaves MenuBars.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Activate(): this host shows no menubar; the menubar becomes MenuBars' active one. A menubar
    // no longer in MenuBars raises the invalid-call error.
    void Activate(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CHostMenusObject& Menus() const;
    std::u16string DefinitionOfMenus() const;

    CMenuBarsObject* owner_;
    std::u16string name_;
    int32_t kind_;
    std::u16string definition_;
    plat::ComPtr<kelto::CDispatchPart> menus_;
};

class CMenuBarsObject : public kelto::CAutomationObject<CMenuBarsObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    ~CMenuBarsObject() override;

    // Item(name or position): a missing menubar raises the invalid-call error.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsExisted(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(name, kind): a new menubar at the end; a name already there raises the invalid-call error.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Remove(const CMenuBarObject& bar);
    // The menubar activated last; Nothing before any or once it has left MenuBars.
    void GetActive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetActive(const CMenuBarObject& bar);

private:
    kelto::CDispatchPart* Find(std::u16string_view name) const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> bars_;
    const CMenuBarObject* active_ = nullptr;
};

}  // namespace khost
