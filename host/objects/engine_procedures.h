#pragma once
// The macro engine's procedures, a procedure library bound by name: what the system library asks
// of the engine around the runs of macros (macro_engine_state.h keeps what they change).

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CProjectObject;

// The debugger's project "VLMACDBG" (Projects.DebugProject), made at its first use.
CProjectObject& DebugProject();

class CEngineProcedures : public kelto::CAutomationObject<CEngineProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// GETCRUNMAC(): how many macros run by name are on the macro stack; 1 for the outermost run,
// around which the old-style library is initialised.
void GetRunMacroCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ISME_INITED(): whether the macro applications were started (ME_INIT, then ME_INITED).
void IsMacroApplicationsInited(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StartMacroApplications(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ME_INITED(): the start is complete when ME_INIT began it; answers whether it is.
void MarkMacroApplicationsInited(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ME_COUNTMACAPPS(): the macro runs in progress.
void CountMacroApplications(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ME_EDITMAC(macro, ...): the macro's editor, shown as the host shows its dialogs ("macro
// editor NAME").
void EditMacro(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// PUSHMACROSTACK(name, kind) -> whether it pushed (not when the stack is full); POPMACROSTACK();
// ADDDOCTOSTACK(document): the document of the macro on top.
void PushMacroStack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PopMacroStack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddDocumentToStack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ADDPROJOBJTOSTACK(project), REMOVEPROJOBJFROMSTACK(): the projects being run.
void AddProjectToStack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RemoveProjectFromStack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETVLTDLIBOBJECT(), GETVLPRSTDLIBRARY(): the engine's "vltdlib" and old-style libraries.
void GetVltdLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetOldStyleLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_SETMACROEFFECT(number): the error number a macro's run ended with, kept and printed.
void SetMacroEffect(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_MAKEDEBUGGER() -> True when no debugger could be made (one is there already);
// KELTO_REMOVEDEBUGGER(). The debugger holds the debug project (Projects.DebugProject).
void MakeDebugger(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RemoveDebugger(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_CHECKMACRONAME(container, name): raises the engine error of a name the engine does not
// accept (macro_name_rule.h: "ConstraintError" empty, "SyntaxError" too long or a bad
// character) or that the container holds already ("ConstraintError"); LastError has its code.
void CheckMacroName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SHOWERRMSGBOX(error?): prints the error (its Name, Code and Message; without one, the last
// error) as "engine error NAME CODE: MESSAGE".
void ShowErrorMessageBox(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETDIALOGDATAMAC(values...): the dialog data of the macro selection dialog "MAC_Sel", its
// run-only values the arguments in order (SETDIALOGDATA).
void SetMacroDialogData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DOSELECTMACRO(mode?): the macro selection dialog "MAC_Sel" shown; its answer.
void SelectMacro(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
