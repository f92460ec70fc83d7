#pragma once
// Stand-ins for what the toolbox's control table reaches by name: toolbars with their controls,
// a command-status object that takes "cmd<id>" as the internal name of command id, the pane with
// its setups and the panes' screen type, and a document's style formats.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeToolControl : public kelto::CAutomationObject<CFakeToolControl> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(CMacroArgs& args, CMacroValue& result);
    void GetValue(CMacroArgs& args, CMacroValue& result);
    void PutValue(CMacroArgs& args, CMacroValue& result);
    void PutText(CMacroArgs& args, CMacroValue& result);
    void SetCaretPosition(CMacroArgs& args, CMacroValue& result);
    void RemoveAll(CMacroArgs& args, CMacroValue& result);
    void AddTail(CMacroArgs& args, CMacroValue& result);
    void AddHead(CMacroArgs& args, CMacroValue& result);
    void PutIconName(CMacroArgs& args, CMacroValue& result);
    void PutHintText(CMacroArgs& args, CMacroValue& result);
    void Refresh(CMacroArgs& args, CMacroValue& result);
    void SetFocusIndex(CMacroArgs& args, CMacroValue& result);
    void PutLineStyle(CMacroArgs& args, CMacroValue& result);

    std::u16string name;
    int32_t value = -1;  // -1 until set
    std::u16string text;
    std::vector<std::u16string> entries;
    std::u16string icon;
    std::u16string hint;
    int32_t refreshes = 0;
    int32_t focusIndex = -1;  // -1 until set
    int32_t lineStyle = -1;   // -1 until set
};

// One toolbar's controls, and the toolbars: both collections by 1-based position.
class CFakeToolControls : public kelto::CAutomationObject<CFakeToolControls> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    // A new control for command id, at the end.
    CFakeToolControl& Add(int32_t commandId);

    std::vector<plat::ComPtr<kelto::CDispatchPart>> items;
};

class CFakeToolBar : public kelto::CAutomationObject<CFakeToolBar> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetControls(CMacroArgs& args, CMacroValue& result);

    plat::ComPtr<kelto::CDispatchPart> controls = kelto::AdoptDispatch(new CFakeToolControls);
};

class CFakeToolBars : public kelto::CAutomationObject<CFakeToolBars> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    CFakeToolControls& AddBar();

    std::vector<plat::ComPtr<kelto::CDispatchPart>> items;
};

class CFakeToolStatus : public kelto::CAutomationObject<CFakeToolStatus> {
public:
    static const kelto::MemberTableDesc kMembers;

    // "cmd<id>" gives id; any other name 0.
    void GetCommandID(CMacroArgs& args, CMacroValue& result);
    // "icon:" and "hint:" before the command name.
    void ConvertName(CMacroArgs& args, CMacroValue& result);
    void GetToolHint(CMacroArgs& args, CMacroValue& result);
    // 1000 times the topic plus the kind.
    void GetHelpContextID(CMacroArgs& args, CMacroValue& result);
    // "cmd<id>" for kind 2 (command names); id 0 is unknown: empty.
    void GetName(CMacroArgs& args, CMacroValue& result);
    // "help <id>" and "caption <id>" of a command by id.
    void GetHelpText(CMacroArgs& args, CMacroValue& result);
    void GetMenuCaption(CMacroArgs& args, CMacroValue& result);
};

// A setup of the pane (draft, image or print): its zoom, special zoom and grid switch.
class CFakePaneSetup : public kelto::CAutomationObject<CFakePaneSetup> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetZoom(CMacroArgs& args, CMacroValue& result);
    void GetZoomSpecial(CMacroArgs& args, CMacroValue& result);
    void GetDisplayGrid(CMacroArgs& args, CMacroValue& result);

    int32_t zoom = 100;
    int32_t zoomSpecial = 0;
    bool displayGrid = false;
};

// The pane ("Pane") with its three setups and its own zoom, and the panes ("Panes") with the
// screen type: one object serves both names.
class CFakePane : public kelto::CAutomationObject<CFakePane> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetDraftSetup(CMacroArgs& args, CMacroValue& result);
    void GetImageSetup(CMacroArgs& args, CMacroValue& result);
    void GetPrintSetup(CMacroArgs& args, CMacroValue& result);
    void GetZoom(CMacroArgs& args, CMacroValue& result);
    void GetScreenType(CMacroArgs& args, CMacroValue& result);

    CFakePaneSetup& Setup(const char16_t* which);

    plat::ComPtr<kelto::CDispatchPart> draft = kelto::AdoptDispatch(new CFakePaneSetup);
    plat::ComPtr<kelto::CDispatchPart> image = kelto::AdoptDispatch(new CFakePaneSetup);
    plat::ComPtr<kelto::CDispatchPart> print = kelto::AdoptDispatch(new CFakePaneSetup);
    int32_t zoom = 0;
    int32_t screenType = 1;
};

// A document's style formats: the styles by name (each with its TYPE) and the list of names.
class CFakeStyle : public kelto::CAutomationObject<CFakeStyle> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetType(CMacroArgs& args, CMacroValue& result);

    int32_t type = 0;
};

class CFakeStyleFormats : public kelto::CAutomationObject<CFakeStyleFormats> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(CMacroArgs& args, CMacroValue& result);
    void GetNameList(CMacroArgs& args, CMacroValue& result);
    void Add(std::u16string name, int32_t type);

    std::vector<std::u16string> names;
    std::map<std::u16string, plat::ComPtr<kelto::CDispatchPart>> styles;
};

// The input style's size in points; with the index 2, 1 when it is the standard size.
class CFakeInputStyle : public kelto::CAutomationObject<CFakeInputStyle> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCharSize(CMacroArgs& args, CMacroValue& result);

    double points = 10.5;
    bool standard = false;
};

class CFakeInputSetup : public kelto::CAutomationObject<CFakeInputSetup> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetInputStyle(CMacroArgs& args, CMacroValue& result);

    plat::ComPtr<kelto::CDispatchPart> inputStyle = kelto::AdoptDispatch(new CFakeInputStyle);
};

class CFakeStyledDocument : public kelto::CAutomationObject<CFakeStyledDocument> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetStyleFormats(CMacroArgs& args, CMacroValue& result);
    void GetEditSetup(CMacroArgs& args, CMacroValue& result);

    plat::ComPtr<kelto::CDispatchPart> styleFormats = kelto::AdoptDispatch(new CFakeStyleFormats);
    plat::ComPtr<kelto::CDispatchPart> editSetup = kelto::AdoptDispatch(new CFakeInputSetup);
};

// The host's windows ("Windows") as far as their count.
class CFakeWindowCount : public kelto::CAutomationObject<CFakeWindowCount> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(CMacroArgs& args, CMacroValue& result);

    int32_t count = 1;
};

}  // namespace klib::test
