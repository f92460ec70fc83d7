#pragma once
// Named procedures: the runtime binds a procedure name to the first registered procedure
// library whose member table has that name (the system library's procedure table, a loaded
// macro library) and runs it as a method call on that library.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace kelto {

// A bound procedure: the library that has it and its DISPID there.
struct ProcedureBinding {
    plat::ComPtr<CDispatchPart> library;
    int32_t dispid = kDispidUnknown;
};

// Adds a library after those already registered (a library registered twice stays once).
void RegisterProcedureLibrary(plat::ComPtr<CDispatchPart> library);
void UnregisterProcedureLibrary(CDispatchPart* library);
void ClearProcedureLibraries();

// Binds a name (any letter case); raises MacroErrorCode::kProcedureNotFound when no library has it.
ProcedureBinding BindProcedure(std::u16string_view name);
// Runs a bound procedure with method-call flags.
void RunProcedure(const ProcedureBinding& binding, const char16_t* name, CMacroArgs& args, CMacroValue& result);

}  // namespace kelto
