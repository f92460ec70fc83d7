#pragma once
// Macros under the engine's debugger, and the runs that come back after a short delay: the
// debugger is made for the macro's project (command group 209 greyed meanwhile), the macro runs
// with the debug flags as often as the debugger asks for a restart, and what the debugger stopped
// at goes to the macro dialog's data. KELTO_POSTRUNMAC hands a macro to the timer "DebugPost",
// whose tick selects it in the macro dialog; KELTO_REPEATRUNMAC does so with the macro last
// chosen there.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kDebugGreyedCommands = 209;
inline constexpr int32_t kDebuggerActivation = 18;

// Debugs the macro (kind 1 system, 2 document). Errors are reported by the engine and end the
// debugging; none passes on.
void DebugMacro(kelto::CDispatchPart& macro, int32_t kind);
// Adds the timer "DebugPost" (interval 10) that carries the macro.
void PostMacroRun(kelto::CDispatchPart& macro);

// KELTO_DODEBUG(macro, kind), KELTO_POSTRUNMAC(macro), ONDEBUGPOSTTIMER(timer),
// KELTO_REPEATRUNMAC().
void DoDebugProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PostRunMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OnDebugPostTimerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RepeatRunMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
