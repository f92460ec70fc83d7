/*
 * Turns a missing object or member into the member-not-found error, so callers can dereference
 * what they get without a null test. The property and error-code helpers are built from the object
 * and global ones, and a failure at any step leaves by the same exception.
 */
#include "library/macros/macro_calls.h"

#include "common/runtime/engine_error.h"
#include "library/documents/kelto_document.h"
#include "library/frame/global_object_access.h"
#include "library/frame/procedure_call.h"

namespace klib {

void RaiseMacroMemberMissing() { kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound); }

MacroObject RequireMacroObject(const kelto::CMacroValue& value) {
    MacroObject object = HostObjectOf(value);
    if (!object) RaiseMacroMemberMissing();
    return object;
}

MacroObject RequireMacroGlobal(const char16_t* name) {
    MacroObject object = GetGlobalObject(name);
    if (!object) RaiseMacroMemberMissing();
    return object;
}

MacroObject RequireMacroProperty(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue value;
    GetMacroProperty(object, name, value);
    return RequireMacroObject(value);
}

int32_t CallEngineLong(const char16_t* procedure) {
    kelto::CMacroValue answer;
    CallProcedure(procedure, &answer);
    return kelto::Dereferenced(answer).ToLong();
}

bool CallEngineBool(const char16_t* procedure) {
    kelto::CMacroValue answer;
    CallProcedure(procedure, &answer);
    return kelto::Dereferenced(answer).ToBool();
}

bool IsEngineErrorNamed(const kelto::CMacroException& error, std::u16string_view name) {
    return kelto::EngineErrorName(error) == name;
}

// The walk goes from the global engine to its LastError and then the Code, and a missing step
// raises. A caller inside a catch block must therefore expect a second exception from here.
int32_t LastEngineErrorCode() {
    const MacroObject engine = RequireMacroGlobal(u"MacroEngine");
    const MacroObject last = RequireMacroProperty(*engine, u"LastError");
    kelto::CMacroValue code;
    GetMacroProperty(*last, u"Code", code);
    return kelto::Dereferenced(code).ToLong();
}

}  // namespace klib
