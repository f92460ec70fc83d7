#pragma once
// The macro engine's function libraries the library keeps for its macro runs, each made once
// through "MacroEngine"."CreateObject" by its ProgID and kept for the life of the library, and
// the small macro-management procedures that need nothing of a running macro: the escort names,
// the project settings loaded into the work place.

#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The kept library object ("VL.KELTOMACRO.1", "VL.PROldStyleFunction.1",
// "VL.AppStandardFunction.1"); raises the member-not-found error when the host has no engine and
// passes on the engine's error when it cannot make the object.
kelto::CDispatchPart& MacroFunctionLibrary();
kelto::CDispatchPart& OldStyleFunctionLibrary();
kelto::CDispatchPart& AppFunctionLibrary();
// The macro folder, made at the first call and bound to the macro function library and the
// old-style one (each made and initialised here when it was not kept yet).
kelto::CDispatchPart& MacroFolder();
// Releases the three and the folder (the library's clean-up).
void ReleaseMacroRunObjects();

// GETKELTOMACROFOLDER(), GETKELTOMACROFUNCTION(), GETVLPRSTDOBJECT(), GETVLAPPFNCOBJECT() -> object.
void GetMacroFolderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetMacroFunctionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetOldStyleFunctionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetAppFunctionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Whether the name is one of the escort applications' macro names (exact comparison).
bool IsEscortName(std::u16string_view name);
// XVLCHECKESCORTNAME(name) -> bool.
void CheckEscortNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The project element whose script holds settings number n: "Project_Setting" for 0,
// "Project_Setting1" for 1 and 2, empty for any other number.
std::u16string_view SettingElementName(int32_t setting);
// KELTO_CHANGESETTING(n): the element's script loaded by "WorkPlace"."LoadSettings"; another
// number is reported by "DebugMsgBox" and the element of the empty name is asked.
void ChangeSettingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
