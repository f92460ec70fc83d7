#pragma once
// The macro engine's debugger dialogs ("DebugDialogs"): the default member gives the dialog of a
// name, of which the engine has one, "DBG_Main" (the engine's "SearchError" for another name).
// DBG_Main's CurrentProject is the project being debugged (put by reference); GetDebugState
// answers the debugger's state as a keyed array: "state" 0 when the run under the debugger
// has ended (this host's debugger stops at no line, so a run always ends), with "object",
// "line" and "column" of where it stands (empty, 0, 0).

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CDebugDialogObject : public kelto::CAutomationObject<CDebugDialogObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetDebugState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCurrentProject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCurrentProject(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> project_;
};

class CDebugDialogsObject : public kelto::CAutomationObject<CDebugDialogsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CDebugDialogsObject();
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> main_;
};

}  // namespace khost
