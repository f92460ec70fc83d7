#pragma once
// Macros added by name to the system macros or a document's, and the check of a name before:
// the engine's "KELTO_CheckMacroName" raises for a name it does not accept, and the code of its
// last error is the answer. A name the collection refuses on adding (the engine's
// "ConstraintError", or any refusal but a "SyntaxError" that the check has reported) answers
// group 0x0103 message 0x240B. A call whose collection does not exist (no window for a
// document's macros, no window of that caption) raises the member-not-found error and adds
// nothing.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kMacroNameRejectedCode = 0x0103240B;

// KELTO_ADDMAC(name, where, kind, script, comments, error by reference) -> the new macro, or
// empty when the name is refused (the error argument then holds the code; empty for none).
void AddMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_ADDSMAC(name, script, comments, kind?) and KELTO_ADDDMAC(name, script, comments,
// window caption?, kind?) -> the error code, empty for none.
void AddSystemMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddDocumentMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_CHECKSMACNAME(name), KELTO_CHECKDMACNAME(name, window caption?) -> the check's code,
// empty for none.
void CheckSystemMacroNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CheckDocumentMacroNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
