#pragma once
// The small macro-management procedures: the automatic macros' names corrected, the macro tool's
// installation read from the registry, the system macros saved to the macro file, whether macro
// applications run, and the macro visor opened.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kMacroSaveFailedCode = 0x01032402;
inline constexpr int32_t kMacroDiskProtectedCode = 0x01032406;

// The name as the automatic macros spell it ("AutoExec" for "autoexec") when, upper-cased, it is
// one of them; otherwise the name unchanged.
std::u16string CorrectedMacroName(std::u16string_view name);
// "SaveAs"(file) on a system macro collection: 0, or the save-failed code (the disk-protected
// one for a write-protected disk).
int32_t SaveSystemMacrosAs(kelto::CDispatchPart& collection, std::u16string_view file);

// KELTO_CORRECTMACNAME(name by reference): a string argument is replaced by its corrected form.
void CorrectMacroNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_CHECKMACTOOL() -> bool.
void CheckMacroToolProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_SAVESYSTEMMACRO(show?) -> 0 (nothing to save, or saved) or the error code, shown when
// show is not 0.
void SaveSystemMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ISME_EXIST() -> bool: macro applications run; the "Macro" command library is left as loaded
// as before.
void MacroApplicationsExistProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// XVLOPENVISER(): the engine's execution library, made for the call, opens the macro visor.
void OpenMacroVisorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
