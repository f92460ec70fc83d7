#pragma once
// A stand-in for what the hyperlink toolbar's address combo and history button reach of the
// host, in one object: the address combo, "Windows" with one current window (its handle and
// browse context), "ToolBars" and its first toolbar (the mouse position), "MenuBars" with the
// history popup's menubar, its items and its popup, and "KeltoStatus" (tooltips); and the
// hyperlink procedures they call by name. Every call is noted, in order, in the log.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeLinkHost : public kelto::CAutomationObject<CFakeLinkHost> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Item(any), Add(name, kind) ("add NAME KIND"), Menus, Current: the object itself.
    void Self(CMacroArgs& args, CMacroValue& result);
    void Add(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    // WindowHandle: "focus".
    void GetWindowHandle(CMacroArgs& args, CMacroValue& result);
    void GetBrowseContext(CMacroArgs& args, CMacroValue& result);
    // xvlGetCursorPos(x, y): 40, 50.
    void GetCursorPos(CMacroArgs& args, CMacroValue& result);
    // IsExisted(name): whether a menubar was added; Delete: "delete".
    void IsExisted(CMacroArgs& args, CMacroValue& result);
    void Delete(CMacroArgs& args, CMacroValue& result);
    // AddItem(caption, command, a, b): "item CAPTION COMMAND A B".
    void AddItem(CMacroArgs& args, CMacroValue& result);
    // Checked = value: "checked" for the item added last.
    void PutChecked(CMacroArgs& args, CMacroValue& result);
    // TrackPopup(a, b, x, y): "popup A B X Y grayout-off|grayout-on".
    void TrackPopup(CMacroArgs& args, CMacroValue& result);
    void GetSelText(CMacroArgs& args, CMacroValue& result);
    void GetText(CMacroArgs& args, CMacroValue& result);
    // HintText = value: "hint VALUE"; GetToolHint(name) answers "tip NAME".
    void PutHintText(CMacroArgs& args, CMacroValue& result);
    void GetToolHint(CMacroArgs& args, CMacroValue& result);

    int32_t windows = 1;
    int32_t browseContext = 9;
    bool menubarAdded = false;
    std::u16string selText;
    std::u16string text;
};

class CFakeLinkProcedures : public kelto::CAutomationObject<CFakeLinkProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// The state the procedures answer from.
struct LinkProcedureState {
    std::vector<std::string> log;
    // The library's completions: a text that begins one of these completes to it.
    std::vector<std::u16string> known;
    // Rows of the history: address and position.
    std::vector<std::pair<std::u16string, int32_t>> history;
    int32_t currentPosition = -1;
    std::vector<std::u16string> inputUrls;
};
LinkProcedureState& TheLinkState();

// DIZEZ_HLINKASSISTINPUTURL(text, out): "assist TEXT"; DIZEZ_HLINKJUMP(a, b, c): "jump A|B C";
// DIZEZ_HLINKJUMPFROMHISTORY(n): "history-jump N"; DIZEZ_HLINKGETCURRENTPOS(ctx): "pos CTX";
// DIZEZ_HLINKGETLIST_HISTORY(out), DIZEZ_HLINKGETLIST_INPUTURL(out); FILERGETSHORTENEDFULLNAME
// (path, width): "<PATH>"; OPENDIALOG(name, omitted): "dialog NAME".
void AssistInputUrl(CMacroArgs& args, CMacroValue& result);
void Jump(CMacroArgs& args, CMacroValue& result);
void JumpFromHistory(CMacroArgs& args, CMacroValue& result);
void CurrentPos(CMacroArgs& args, CMacroValue& result);
void HistoryList(CMacroArgs& args, CMacroValue& result);
void InputUrlList(CMacroArgs& args, CMacroValue& result);
void ShortenedName(CMacroArgs& args, CMacroValue& result);
void OpenDialog(CMacroArgs& args, CMacroValue& result);

}  // namespace klib::test
