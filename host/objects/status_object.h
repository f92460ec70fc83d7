#pragma once
// The host's status object ("KeltoStatus"): the key-assignment mode the host runs in, the
// guidance text it shows, the names and ids of its commands (command_table.h) and the grayout
// queues of mode ids, one for the application and one for each window handle, from which every
// command's grayout status follows.

#include <map>
#include <set>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/command_table.h"
#include "host/objects/menubar_cache_table.h"

namespace khost {

class CStatusObject : public kelto::CAutomationObject<CStatusObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // The record a window's control opens its session with: "KeltoSession"'s RECORD, empty
    // without the session object.
    void GetInterface(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Sets the key-assignment mode and answers the previous one.
    void SetKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetGuidance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutGuidance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (group): 1 while the group is grayed out, else 0.
    void GetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (group): grays the group out, or lets it be used again.
    void SetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ResetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Empties every queue: the grayout library starts afresh.
    void InitializeGrayoutLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Lets the grayout library go at the application's end: every queue is emptied.
    void FreeGrayoutLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (window handle): the keyboard focus goes to that window.
    void SetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (window handle, id): the same for one window's queue.
    void SetWindowGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ResetWindowGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWindowGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (internal name, 2) or (id, 3): 1 when the command may run now, 0 when a mode queued for the
    // application or the active window greys it or the host has no such command. Id 0 stands for
    // the application itself: 1 while no mode is queued for it (free to take a second start's
    // command line), else 0.
    void GetGrayoutStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (name, 1, 2): the internal name of a written name; (tag, 10, 2): of a menu's tag, which is
    // the internal name itself here; empty when there is none.
    void ConvertName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (id, 2): the internal name (kind 1, the toolbox item name, is the same here).
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (name, 1 or 2): the id of the command of that internal name, else of that written name; 0
    // when there is none.
    void GetCommandID(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (id, 3) or (internal name): the menu caption; empty when there is none.
    void GetMenuCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (id, 3) or (name ...): the guidance text and help id of a command; this host has none
    // (empty, 0).
    void GetHelpText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (command name): the guidance of a command run by that name: its menu caption, else the
    // name as given.
    void GetCommandGuidance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (command name): the stage from which the cursor refuses the command while a range is
    // chosen; this host refuses no command at any stage (0).
    void GetDisableStage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (id, 3) or (toolbox item name, 1): this host has no help topics (0).
    void GetHelpContextID(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (command, 2, current text, ...): no new text (an empty answer keeps the item's own).
    void RenewText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (command, 2): 2, no opinion: this host keeps no check marks.
    void GetCheckStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The menubar cache (menubar_cache_table.h): (number of menus); (menu name, MDI flag), the
    // menu's internal name when the name is the caption of a menu the host knows
    // (menu_internal_names.h), else no new name; (command, 2) for the menu added last; apply it.
    void InitializeMenubarCache(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddMenubarCache(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddMenubarItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GrayoutMenubar(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (menu index): 1 when the last GrayoutMenubar greyed that top-level menu.
    void GetMenubarGreyed(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMenubarGrayoutCache(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMenubarGrayoutCache(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisableMenubarGrayout(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisableMenubarGrayout(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetGrayoutCacheMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutGrayoutCacheMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (toolbox item name, 1) or (internal name, 2): every command of this host sits in the
    // toolbox as a plain button, {"S": 0, "T": 1, "W": 24, "H": 24}; an empty value for a name
    // the host does not know (no control).
    void GetToolboxControlData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (toolbox item name, 1): the control's set-up procedure; this host's buttons have none ("").
    void GetToolboxLibraryName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (toolbox item name, 1): the hint a toolbox control shows, the command's written name; empty
    // for a name the host does not know.
    void GetToolHint(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // LoadKeyTableFile(file): the keys of "Keys" replaced by the table file's; SaveKeyTableFile(file):
    // the keys written into it. Each answers 0 or the key-table code of the failure
    // (key_table_file.h); a failed load leaves the keys as they were.
    void LoadKeyTableFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SaveKeyTableFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InformDisplayFunctionKey(shown): the library tells whether the function-key row is on;
    // FunctionKeyDisplayed reads it.
    void InformDisplayFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionKeyDisplayed(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Shows the ESC menu and returns when it closes. Nobody sits at this host: the menu prints
    // "ESC menu" and closes at once without a choice.
    void OpenESCMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // What the library tells of windows and of the container: InformActivate(what, value,
    // window handle) (2 activation with 1 or 0, 3 a resize with its kind), the answer to a
    // control's inquiry (answer, request) and the container's names, each kept as the last told
    // and read back as text ("2 1 65537", "6 3", "Container|Report"); empty until told.
    void InformActivate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLastActivation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetInquireInstructionResult(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInquireInstructionResult(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetHostNames(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHostNames(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetCapture(): the window that holds the mouse, 0 for none; a script sets it through
    // Captured, as a drag over the window would.
    void GetCapture(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaptured(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t captured_ = 0;
    bool functionKeyDisplayed_ = false;
    std::u16string lastActivation_;
    std::u16string inquireInstructionResult_;
    std::u16string hostNames_;
    bool IsGreyed(CommandGroup group) const;

    int32_t keyAssign_ = 1;
    std::u16string guidance_;
    std::set<int32_t> grayedOut_;
    std::map<int32_t, std::set<int32_t>> windowGrayedOut_;
    MenubarCacheTable menubarCache_;
    bool disableMenubarGrayout_ = false;
    bool grayoutCacheMode_ = false;
};

}  // namespace khost
