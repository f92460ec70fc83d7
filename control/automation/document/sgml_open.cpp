// The SGML library's callback object (see sgml_open.h).

#include "control/automation/document/sgml_open.h"

namespace vlk {

plat::HRESULT CSGMLOpen::QueryInterface(const plat::IID& iid, void** out) {
    if (out == nullptr) return plat::E_POINTER;
    *out = nullptr;
    if (iid != plat::IID_IUnknown && iid != plat::IID_ISGMLOpen) return plat::E_NOINTERFACE;
    *out = static_cast<plat::ISGMLOpen*>(this);
    AddRef();
    return plat::S_OK;
}

}  // namespace vlk
