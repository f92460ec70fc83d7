#pragma once
// Stand-ins for the host's menus as the menu code reaches them by name: a popup's items
// collection and its items, and the selected embedded object of the document with its verbs.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeMenus;

class CFakeMenuItem : public kelto::CAutomationObject<CFakeMenuItem> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetType(CMacroArgs& args, CMacroValue& result);
    void GetCommandType(CMacroArgs& args, CMacroValue& result);
    void GetCommand(CMacroArgs& args, CMacroValue& result);
    void GetName(CMacroArgs& args, CMacroValue& result);
    void PutName(CMacroArgs& args, CMacroValue& result);
    void GetMdiMenu(CMacroArgs& args, CMacroValue& result);
    void GetTag(CMacroArgs& args, CMacroValue& result);
    void GetCaption(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void GetMessage(CMacroArgs& args, CMacroValue& result);
    void PutMessage(CMacroArgs& args, CMacroValue& result);
    void GetChecked(CMacroArgs& args, CMacroValue& result);
    void PutChecked(CMacroArgs& args, CMacroValue& result);
    void GetEnabled(CMacroArgs& args, CMacroValue& result);
    void PutEnabled(CMacroArgs& args, CMacroValue& result);
    void GetBreak(CMacroArgs& args, CMacroValue& result);
    void GetMenus(CMacroArgs& args, CMacroValue& result);
    void GetHelpContextId(CMacroArgs& args, CMacroValue& result);
    void PutHelpContextId(CMacroArgs& args, CMacroValue& result);
    void GetDemandLoad(CMacroArgs& args, CMacroValue& result);
    // Fills the submenu from a stored image: one command item named after the image's text.
    void LoadSubmenu(CMacroArgs& args, CMacroValue& result);
    void PutTag(CMacroArgs& args, CMacroValue& result);
    void PutCommandType(CMacroArgs& args, CMacroValue& result);
    void PutCommand(CMacroArgs& args, CMacroValue& result);
    // The item serves as its own macros collection: cleared, then read from an image.
    void GetMacros(CMacroArgs& args, CMacroValue& result);
    void ClearMacros(CMacroArgs& args, CMacroValue& result);
    void ReadMacrosFrom(CMacroArgs& args, CMacroValue& result);
    // Takes the item out of the menus that hold it; its parent is theirs.
    void DeleteSelf(CMacroArgs& args, CMacroValue& result);
    void GetParent(CMacroArgs& args, CMacroValue& result);

    int32_t type = 1;
    int32_t commandType = 1;
    std::u16string command;
    std::u16string name;
    std::u16string caption;
    std::u16string message;
    int32_t checked = 0;
    bool enabled = true;
    bool columnBreak = false;
    int32_t helpContextId = 0;
    bool mdiMenu = false;
    std::u16string tag;
    bool demandLoad = false;
    int32_t submenuLoads = 0;
    int32_t enabledWrites = 0;
    std::u16string macros;  // "cleared", then the text of the image read
    plat::ComPtr<kelto::CDispatchPart> menus;  // a submenu's items
    CFakeMenus* owner = nullptr;               // the menus that hold the item
};

class CFakeMenus : public kelto::CAutomationObject<CFakeMenus> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void Delete(CMacroArgs& args, CMacroValue& result);
    // AddItem(caption, name, position, kind): position 0 puts the item first.
    void AddItem(CMacroArgs& args, CMacroValue& result);
    void AddSeparator(CMacroArgs& args, CMacroValue& result);
    void GetParent(CMacroArgs& args, CMacroValue& result);
    // AddMenuObject(menu, kind): the menu itself at the end, its kind recorded.
    void AddMenuObject(CMacroArgs& args, CMacroValue& result);

    // A new item at the end.
    CFakeMenuItem& Add(int32_t type, std::u16string command);

    std::vector<plat::ComPtr<kelto::CDispatchPart>> items;
    std::vector<int32_t> addedObjectKinds;
    kelto::CDispatchPart* parent = nullptr;  // the submenu item or menubar (not owned)
    CFakeMenuItem& At(size_t index) const;
};

// The host's menubars ("MenuBars"): one, under the name it is given.
class CFakeMenuBars : public kelto::CAutomationObject<CFakeMenuBars> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(CMacroArgs& args, CMacroValue& result);

    std::u16string name;
    plat::ComPtr<kelto::CDispatchPart> bar;  // a CFakeMenuItem whose Menus are the top-level menus
};

// The document ("Document") whose FrameSelections(1) is itself, with the selected object's verbs.
class CFakeObjectDocument : public kelto::CAutomationObject<CFakeObjectDocument> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFrameSelections(CMacroArgs& args, CMacroValue& result);
    void GetVerbs(CMacroArgs& args, CMacroValue& result);

    std::vector<std::u16string> verbs;
};

// A definition-file project opened writable: its caption, version stamps, and a save that
// fails with the errors queued in `saveErrors` first.
class CFakeProject : public kelto::CAutomationObject<CFakeProject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCaption(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void PutVersion(CMacroArgs& args, CMacroValue& result);
    void Save(CMacroArgs& args, CMacroValue& result);
    void Close(CMacroArgs& args, CMacroValue& result);

    CMacroValue caption;
    int32_t versionWrites = 0;
    std::vector<int32_t> saveErrors;  // the report numbers of the failing saves, in order
    int32_t saves = 0;
    int32_t closes = 0;
};

// The menu procedures the store runs by name: the submenus loaded, the menu file opened.
class CFakeMenuProcedures : public kelto::CAutomationObject<CFakeMenuProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};
void LoadSubmenus(CMacroArgs& args, CMacroValue& result);
void OpenMenuFile(CMacroArgs& args, CMacroValue& result);
// The profile's definition-file setting: "menu.def" whatever the kind.
void MenuFileSetting(CMacroArgs& args, CMacroValue& result);
// What the procedures answer and were asked.
struct MenuProcedureState {
    CFakeProject* project = nullptr;  // null: the file does not open
    int32_t opens = 0;
    int32_t submenuLoads = 0;
};
MenuProcedureState& MenuProcedures();

}  // namespace klib::test
