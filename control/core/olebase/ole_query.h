#pragma once
// An object's interface of a given kind, or none: the one way the OLE container code asks.

#include "platform/com/unknown.h"

namespace vlk {

// The object's interface of the given kind (an owned reference); null for a null object or when
// it has none.
template <class Interface>
plat::ComPtr<Interface> QueryInterfaceOrNull(plat::IUnknown* object, const plat::IID& iid) {
    plat::ComPtr<Interface> result;
    if (object == nullptr) return result;
    void* out = nullptr;
    if (plat::Succeeded(object->QueryInterface(iid, &out)) && out != nullptr) {
        result = plat::ComPtr<Interface>::Attach(static_cast<Interface*>(out));
    }
    return result;
}

}  // namespace vlk
