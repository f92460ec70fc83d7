#pragma once
// Stand-ins for what a toolbox button's press request reaches: the button, a command-status
// object whose greyed commands are named, the toolbox procedures run by name and a clipboard
// made through the macro engine.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakePressButton : public kelto::CAutomationObject<CFakePressButton> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(CMacroArgs& args, CMacroValue& result);
    void GetTagNumber(CMacroArgs& args, CMacroValue& result);
    void GetIconName(CMacroArgs& args, CMacroValue& result);
    void PutCancelPush(CMacroArgs& args, CMacroValue& result);
    void PutHintText(CMacroArgs& args, CMacroValue& result);

    std::u16string name = u"ADB";
    int32_t tagNumber = 1;
    std::u16string icon;
    int32_t cancelPush = -1;  // -1 until put
    std::u16string hint;
};

// Commands are "cmd<id>" by name; greyed ones are listed by name or id. Every id asked is logged.
class CFakePressStatus : public kelto::CAutomationObject<CFakePressStatus> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetGrayoutStatus(CMacroArgs& args, CMacroValue& result);
    void GetCommandID(CMacroArgs& args, CMacroValue& result);
    void GetName(CMacroArgs& args, CMacroValue& result);
    void GetToolHint(CMacroArgs& args, CMacroValue& result);

    std::set<std::u16string> greyedNames;
    std::set<int32_t> greyedIds;
    std::vector<int32_t> idsAsked;
};

class CFakeClipboardFormats : public kelto::CAutomationObject<CFakeClipboardFormats> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetCount(CMacroArgs& args, CMacroValue& result);
};

class CFakeClipboard : public kelto::CAutomationObject<CFakeClipboard> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetFormats(CMacroArgs& args, CMacroValue& result);
};

class CFakeClipboardEngine : public kelto::CAutomationObject<CFakeClipboardEngine> {
public:
    static const kelto::MemberTableDesc kMembers;
    void CreateObject(CMacroArgs& args, CMacroValue& result);
};

// The first toolbar as far as the cursor position, the toolbars by place, and the menubars with
// one popup that logs where it was tracked.
class CFakeCursorToolBar : public kelto::CAutomationObject<CFakeCursorToolBar> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetCursorPos(CMacroArgs& args, CMacroValue& result);
};

class CFakeCursorToolBars : public kelto::CAutomationObject<CFakeCursorToolBars> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Item(CMacroArgs& args, CMacroValue& result);
};

class CFakePopupMenus : public kelto::CAutomationObject<CFakePopupMenus> {
public:
    static const kelto::MemberTableDesc kMembers;
    void TrackPopup(CMacroArgs& args, CMacroValue& result);
};

class CFakePopupMenuBars : public kelto::CAutomationObject<CFakePopupMenuBars> {
public:
    static const kelto::MemberTableDesc kMembers;
    void IsExisted(CMacroArgs& args, CMacroValue& result);
    void Item(CMacroArgs& args, CMacroValue& result);
    void GetMenus(CMacroArgs& args, CMacroValue& result);
};

class CFakePressProcedures : public kelto::CAutomationObject<CFakePressProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};
void CustomiseMode(CMacroArgs& args, CMacroValue& result);
void DebuggerExists(CMacroArgs& args, CMacroValue& result);

struct PressAnswers {
    bool customising = false;
    bool debugger = false;
    int32_t clipboardFormats = 0;
    int32_t clipboardsMade = 0;
    std::vector<std::u16string> popupLog;
};
PressAnswers& Press();

}  // namespace klib::test
