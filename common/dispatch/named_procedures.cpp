/*
 * Holds an ordered list of libraries and turns a procedure name into a library and DISPID pair
 * that RunProcedure can invoke later. Registration order is search order, so an earlier library
 * hides a procedure of the same name in a later one. A binding has its own reference, which keeps
 * the library alive even after it is unregistered or the list is cleared.
 */
#include "common/dispatch/named_procedures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/runtime/macro_error.h"

namespace kelto {
namespace {

std::vector<plat::ComPtr<CDispatchPart>>& Libraries() {
    static std::vector<plat::ComPtr<CDispatchPart>> libraries;
    return libraries;
}

}  // namespace

void RegisterProcedureLibrary(plat::ComPtr<CDispatchPart> library) {
    auto& libraries = Libraries();
    if (!library) return;
    // Libraries are compared by pointer, and a repeated one keeps its first place in the search
    // order.
    const bool known = std::any_of(libraries.begin(), libraries.end(),
                                   [&](const auto& held) { return held.Get() == library.Get(); });
    if (!known) libraries.push_back(std::move(library));
}

void UnregisterProcedureLibrary(CDispatchPart* library) {
    auto& libraries = Libraries();
    std::erase_if(libraries, [&](const auto& held) { return held.Get() == library; });
}

void ClearProcedureLibraries() {
    // With the list taken out first, libraries released at the end of this function find it
    // already empty.
    auto libraries = std::move(Libraries());
    Libraries().clear();
}

ProcedureBinding BindProcedure(std::u16string_view name) {
    // Libraries look names up as NUL-terminated strings: a name with a NUL inside is no name.
    if (name.find(u'\0') != std::u16string_view::npos) RaiseMacroError(MacroErrorCode::kProcedureNotFound);
    const auto bind = [](const std::u16string& terminated) -> ProcedureBinding {
        for (const auto& library : Libraries()) {
            const int32_t dispid = library->GetDispidOfName(terminated.c_str());
            if (dispid != kDispidUnknown) return {library, dispid};
        }
        return {};
    };
    std::u16string terminated(name);
    ProcedureBinding binding = bind(terminated);
    // A question's engine name ends in "?", its dispatch name in "Q" ("PluralRange?" reaches
    // PLURALRANGEQ).
    if (!binding.library && !terminated.empty() && terminated.back() == u'?') {
        // This second pass starts only after every library has refused the exact name, so a member
        // whose name really ends in "?" wins even from the last library.
        terminated.back() = u'Q';
        binding = bind(terminated);
    }
    if (binding.library) return binding;
    RaiseMacroError(MacroErrorCode::kProcedureNotFound);
}

void RunProcedure(const ProcedureBinding& binding, const char16_t* name, CMacroArgs& args, CMacroValue& result) {
    // A default-constructed binding has no library and is refused here before the call.
    if (!binding.library) RaiseMacroError(MacroErrorCode::kProcedureNotFound);
    binding.library->InvokeByDispid(binding.dispid, name, invoke_flag::kMethod, args, result);
}

}  // namespace kelto
