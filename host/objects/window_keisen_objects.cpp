/*
 * Stores and returns two object properties of a window, one for making and one for modifying. Both
 * pairs of accessors go through the same two helpers, so they treat references and clearing alike.
 */
#include "common/macro_value.h"
#include "host/objects/window_object.h"

namespace khost {
namespace {

// With nothing kept the result stays as the caller passed it; no empty object is stored.
void ReadKept(const plat::ComPtr<kelto::CDispatchPart>& kept, kelto::CMacroValue& result) {
    if (kept) result.SetObject(kept.Get(), kelto::macro_ref::kAddRef);
}

// An object value is kept; an empty value, Nothing or any other value clears the property.
void PutKept(plat::ComPtr<kelto::CDispatchPart>& kept, kelto::CMacroArgs& args) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    if (value.GetType() != kelto::macro_type::kObject || !value.GetObject()) {
        // Clearing the smart pointer releases the window's reference to the object kept before.
        kept = nullptr;
        return;
    }
    // The dispatch part obtained from the object is kept, not the raw pointer in the script's
    // value. Assigning it releases the object it replaces.
    kept = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

}  // namespace

void CWindowObject::GetKeisenMakeObject(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadKept(keisenMake_, result); }
void CWindowObject::PutKeisenMakeObject(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutKept(keisenMake_, args); }
void CWindowObject::GetKeisenModifyObject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadKept(keisenModify_, result);
}
void CWindowObject::PutKeisenModifyObject(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutKept(keisenModify_, args); }

}  // namespace khost
