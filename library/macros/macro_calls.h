#pragma once
// The late-bound steps of the macro procedures: each call must reach its member, so a host or
// engine object without it raises the member-not-found error instead of going on as if the step
// had run. Engine errors are told apart by the engine's error name.

#include <cstdint>
#include <concepts>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "library/frame/late_bound_call.h"
#include "platform/com/unknown.h"

namespace klib {

using MacroObject = plat::ComPtr<kelto::CDispatchPart>;

// The kind of the system project's "Macro" command library.
inline constexpr int32_t kMacroCommandLibrary = 16;

[[noreturn]] void RaiseMacroMemberMissing();

// The object a value holds (a reference followed); raises when it holds none.
MacroObject RequireMacroObject(const kelto::CMacroValue& value);
// The host's global object of that name; raises when there is none.
MacroObject RequireMacroGlobal(const char16_t* name);
// The object a property holds.
MacroObject RequireMacroProperty(kelto::CDispatchPart& object, const char16_t* name);

// Method call, property get, put and put by reference that raise when the member is missing.
template <std::same_as<kelto::CMacroArgSpec>... Specs>
void CallMacroMember(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue* result, const Specs&... specs) {
    if (!CallMethodByName(object, name, result, specs...)) RaiseMacroMemberMissing();
}
template <std::same_as<kelto::CMacroArgSpec>... Specs>
void GetMacroProperty(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& result, const Specs&... specs) {
    if (!GetPropertyByName(object, name, result, specs...)) RaiseMacroMemberMissing();
}
template <std::same_as<kelto::CMacroArgSpec>... Specs>
void PutMacroProperty(kelto::CDispatchPart& object, const char16_t* name, const Specs&... specs) {
    if (!PutPropertyByName(object, name, specs...)) RaiseMacroMemberMissing();
}
template <std::same_as<kelto::CMacroArgSpec>... Specs>
void PutRefMacroProperty(kelto::CDispatchPart& object, const char16_t* name, const Specs&... specs) {
    if (!PutRefPropertyByName(object, name, specs...)) RaiseMacroMemberMissing();
}

// An engine procedure's answer as a long or a truth value.
int32_t CallEngineLong(const char16_t* procedure);
bool CallEngineBool(const char16_t* procedure);

// Whether a caught error is the engine's error of that name.
bool IsEngineErrorNamed(const kelto::CMacroException& error, std::u16string_view name);
// The code of the engine's last error, "MacroEngine"."LastError"."Code".
int32_t LastEngineErrorCode();

}  // namespace klib
