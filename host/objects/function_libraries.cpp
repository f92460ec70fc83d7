/*
 * Tracks whether the engine's function libraries are in use and creates the shared ones on demand.
 * The old-style library counts its initialisations, while the macro function library only holds a
 * reference to the library it was given, so one Terminal ends it.
 */
#include "host/objects/function_libraries.h"

#include "host/objects/host_value.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/scripted_prompts.h"

namespace khost {

void COldStyleFunctionLibrary::Initialize(kelto::CMacroArgs&, kelto::CMacroValue&) { ++initialized_; }

void COldStyleFunctionLibrary::Terminal(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The floor at zero keeps an extra Terminal from cancelling a later Initialize.
    if (initialized_ > 0) --initialized_;
}

void COldStyleFunctionLibrary::GetInitialized(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(initialized_);
}

void CMacroFunctionLibrary::Initialize(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    oldStyle_ = ObjectArgument(args, 0);
}

void CMacroFunctionLibrary::Terminal(kelto::CMacroArgs&, kelto::CMacroValue&) { oldStyle_.Reset(); }

void CMacroFunctionLibrary::GetInitialized(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(oldStyle_ ? -1 : 0);
}

void CNamedFunctionLibrary::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }

void CMacroExecLibrary::OpenMacroVisor(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // This call's own arguments are not used; OpenDialog gets a fresh list holding only the dialog
    // name.
    kelto::CMacroArgs dialog(1);
    SetResultText(*dialog.GetItemAt(0), u"MacroVisor");
    OpenDialog(dialog, result);
}

plat::ComPtr<kelto::CDispatchPart> EngineOldStyleLibrary() {
    // Taken by reference, so that a newly made library stays in the engine state for the next
    // call.
    auto& kept = TheMacroEngineState().oldStyleLibrary;
    if (!kept) kept = kelto::AdoptDispatch(new COldStyleFunctionLibrary);
    return kept;
}

plat::ComPtr<kelto::CDispatchPart> EngineVltdLibrary() {
    auto& kept = TheMacroEngineState().vltdLibrary;
    if (!kept) kept = kelto::AdoptDispatch(new CNamedFunctionLibrary(u"vltdlib"));
    return kept;
}

}  // namespace khost
