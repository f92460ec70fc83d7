#pragma once
// A macro run as the engine sees it: the project is prepared (the function libraries loaded into
// it under "keltomac", "vltdlib", "vlprstddll" and "VLAppFnc", its predefined objects declared,
// the project pushed on the engine's project stack), run, and ended (the libraries unloaded, the
// project popped). A macro's own error number (the engine's "MacroException") ends the run
// normally after "KELTO_SetMacroEffect"; any other error ends the project and passes on.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The flags of a macro's "Run" and a project's "Execute".
inline constexpr int32_t kRunFlags = 172;
inline constexpr int32_t kDebugRunFlags = 236;

void PrepareMacroProject(kelto::CDispatchPart& project);
void EndMacroProject(kelto::CDispatchPart& project);
// "DefinedObjectList" = the predefined objects, the project's "Modified" kept as it was.
void SetDefinedObjectList(kelto::CDispatchPart& project);
// The "Macro" command library loaded and the engine initialised, then the macro's project
// prepared; ending ends the project.
void PrepareMacro(kelto::CDispatchPart& macro);
void EndMacro(kelto::CDispatchPart& macro);
// Runs the macro (debug not 0: under the debugger's flags) between PrepareMacro and EndMacro.
void RunMacro(kelto::CDispatchPart& macro, int32_t debug);
// Runs a script as the project's start macro "Main".
void RunMacroProject(kelto::CDispatchPart& project, std::u16string_view script);

// KELTO_RUNMAC(macro, debug), KELTO_RUNPROJECT(project, script), KELTO_PREMAC(macro),
// KELTO_ENDMAC(macro), KELTO_PREPROJ(project), KELTO_ENDPROJ(project),
// KELTO_SETDEFINEDOBJECTLIST(project).
void RunMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RunProjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PrepareMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EndMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PrepareProjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EndProjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDefinedObjectListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
