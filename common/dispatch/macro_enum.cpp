/*
 * Implements the COM side of enumerators and the step that obtains one from a collection. The
 * interface calls turn the answers of the protected operations into HRESULTs, so a derived class
 * deals only with elements and its position. NewEnumerator works from the other end: it calls the
 * collection's enumerator member and queries the answer for IEnumVARIANT, which a CMacroEnumerator
 * answers through the interface map built here.
 */
#include "common/dispatch/macro_enum.h"

#include "common/runtime/macro_error.h"
#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kelto {

plat::HRESULT CMacroEnumerator::Next(uint32_t count, CMacroValue* out, uint32_t* fetched) {
    uint32_t written = 0;
    // Without an output array nothing is fetched, so the result is S_OK only for a count of 0.
    if (out) {
        while (written < count && NextElement(out[written])) ++written;
    }
    if (fetched) *fetched = written;
    return written == count ? plat::S_OK : plat::S_FALSE;
}

plat::HRESULT CMacroEnumerator::Skip(uint32_t count) {
    return SkipElements(count) == count ? plat::S_OK : plat::S_FALSE;
}

plat::HRESULT CMacroEnumerator::Reset() {
    ResetPosition();
    return plat::S_OK;
}

plat::HRESULT CMacroEnumerator::Clone(IMacroEnumVariant** out) {
    if (!out) return plat::E_POINTER;
    // The copy arrives with its creator reference, which passes to the caller without a further
    // AddRef.
    CMacroEnumerator* copy = CloneEnumerator();
    *out = copy;
    return copy ? plat::S_OK : plat::E_OUTOFMEMORY;
}

const plat::InterfaceMap& CMacroEnumerator::GetInterfaceMap() const {
    static const plat::InterfaceMapEntry entries[] = {
        {&IID_IEnumVARIANT,
         [](plat::CCmdTarget& target) -> plat::IUnknown* {
             // Going through IMacroEnumVariant fixes which IUnknown address is handed out; the
             // casts at the end of NewEnumerator rely on it.
             return static_cast<IMacroEnumVariant*>(&static_cast<CMacroEnumerator&>(target));
         }},
    };
    static const plat::InterfaceMap map{&plat::CCmdTarget::BaseInterfaceMap(), entries};
    return map;
}

plat::ComPtr<IMacroEnumVariant> NewEnumerator(CDispatchPart& collection) {
    const int32_t dispid = collection.GetSpecialDispid(special_member::kNewEnum);
    if (dispid == kDispidUnknown) RaiseMacroError(MacroErrorCode::kMemberNotFound);
    CMacroArgs none(0);
    CMacroValue answer;
    collection.InvokeByDispid(dispid, nullptr, invoke_flag::kMethodOrGet, none, answer);
    const uint32_t type = answer.GetType();
    void* found = nullptr;
    // Attach below takes over the reference that this query adds.
    if ((type != macro_type::kUnknown && type != macro_type::kObject) || !answer.GetObject() ||
        plat::Failed(answer.GetObject()->QueryInterface(IID_IEnumVARIANT, &found)) || !found) {
        RaiseMacroError(MacroErrorCode::kTypeMismatch);
    }
    // The map answers IEnumVARIANT only with an enumerator interface.
    return plat::ComPtr<IMacroEnumVariant>::Attach(
        static_cast<IMacroEnumVariant*>(static_cast<plat::IUnknown*>(found)));
}

}  // namespace kelto
