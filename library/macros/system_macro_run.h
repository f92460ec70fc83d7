#pragma once
// System macros by name or object: the system macro collection (the engine's "VL.Macros.1",
// made once, its APPLICATION and Parent set to the application object) and the look-up steps of
// KELTO_RUNSMAC and KELTO_DEBUGSMAC. A name the collection does not know shows the coded message
// 0x01032413 (button set 1), or, for KELTO_RUNSMAC with show-error False, raises the library's
// error 88. Running or debugging a macro found needs the engine's run of a macro project, which is
// not built yet: those calls raise the runtime's not-implemented error and record nothing.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kMacroNotFoundCode = 0x01032413;
inline constexpr int32_t kMacroNotFoundError = 88;

// The collection, or null when the engine cannot make it.
kelto::CDispatchPart* SystemMacroCollection();
// Releases it (the library's clean-up).
void ReleaseSystemMacroCollection();

// KELTO_RUNSMAC(name or macro, show-error?, long?), KELTO_DEBUGSMAC(name or macro, bool?, long?).
void RunSystemMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DebugSystemMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
