#pragma once
// Calls of named procedures: the library's own and those of loaded macro libraries, bound by
// name through the runtime. An unknown name raises the procedure-not-found error; errors inside
// the procedure pass on.

#include <concepts>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "library/frame/late_bound_call.h"

namespace klib {

// Runs the procedure with a frame of the specs; a given result is cleared first, without one a
// scratch value takes the result and is cleared afterwards.
void CallProcedureV(const kelto::CMacroString& name, kelto::CMacroValue* result, ArgSpecList specs);

template <std::same_as<kelto::CMacroArgSpec>... Specs>
void CallProcedure(const char16_t* name, kelto::CMacroValue* result, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    const kelto::CMacroString holder = kelto::CMacroString::ConstructFromWide(name);
    CallProcedureV(holder, result, ArgSpecList(list, sizeof...(Specs)));
}

// Runs the procedure without arguments; its answer as a truth value.
bool CallBoolProcedure(const char16_t* name);

// The same with an 8-bit (code page 932) name, the caller's frame (or none) and result (or a
// local one); afterwards the frame is trimmed back to its count before the call, popping what
// the procedure left above it. A name that does not convert or
// has more than 63 units is an unknown name.
void CallProcedureA(const char* name, kelto::CMacroArgs* args, kelto::CMacroValue* result);

}  // namespace klib
