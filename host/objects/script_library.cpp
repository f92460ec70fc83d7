/*
 * Makes a script's text callable by name: loading fills an object with name and text and registers
 * it, a name lookup yields its one dispid, and a method call on that dispid runs the text.
 * Unloading only takes the library out of the registration.
 */
#include "host/objects/script_library.h"

#include <iostream>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "host/objects/macro_name_rule.h"
#include "host/script/macro_run.h"

namespace khost {
namespace {

constexpr int32_t kRunDispid = 1;

}  // namespace

int32_t CScriptLibraryPart::GetDispidOfName(const char16_t* asked) {
    return asked != nullptr && SameMacroName(asked, name) ? kRunDispid : kelto::kDispidUnknown;
}

void CScriptLibraryPart::InvokeByDispid(int32_t dispid, const char16_t*, uint32_t flags, kelto::CMacroArgs&,
                                        kelto::CMacroValue& result) {
    // Both tests must pass: the right dispid without the method flag, such as a plain property
    // read, also ends as member-not-found.
    if (dispid != kRunDispid || !(flags & kelto::invoke_flag::kMethod)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    }
    // Copies: the script may unload its own library while it runs.
    const std::u16string shown = name;
    const std::u16string text = script;
    result.SetBool(RunMacroScript(shown, text, {}, std::cout) ? -1 : 0);
}

plat::ComPtr<kelto::CDispatchPart> LoadScriptLibrary(std::u16string name, std::u16string script) {
    auto* const made = new CScriptLibrary;
    // Name and script are filled in before registration, so a lookup cannot meet a library without
    // its name.
    made->DispatchPart().name = std::move(name);
    made->DispatchPart().script = std::move(script);
    plat::ComPtr<kelto::CDispatchPart> library = kelto::AdoptDispatch(made);
    kelto::RegisterProcedureLibrary(library);
    return library;
}

void UnloadScriptLibrary(kelto::CDispatchPart& library) { kelto::UnregisterProcedureLibrary(&library); }

}  // namespace khost
