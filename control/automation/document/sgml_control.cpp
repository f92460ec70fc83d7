// The document's SGML object (see sgml_control.h).

#include "control/automation/document/sgml_control.h"

#include <new>

#include "control/automation/document/sgml_open.h"
#include "control/core/shell/vireon_control.h"
#include "platform/com/class_registry.h"

namespace vlk {

// The library goes first, while the callback is still whole. The library may hold a reference of
// its own to the callback, which can then outlive this object; clearing the owner keeps it from
// pointing to freed memory.
CSGMLControl::~CSGMLControl() {
    control_ = nullptr;
    library_.Reset();
    if (callback_ != nullptr) {
        callback_->DetachOwner();
        callback_->Release();
        callback_ = nullptr;
    }
}

// Works on locals and sets the members only at the end, so a failed attempt leaves the object
// unconnected and a later call can try again. A repeated call after success returns 1 at once.
int CSGMLControl::ConnectLibrary() {
    if (IsConnected()) return 1;
    const plat::ClassRegistry& registry = plat::TheClassRegistry();
    plat::CLSID clsid;
    plat::ComPtr<plat::IUnknown> unknown;
    if (plat::Failed(registry.ClsidFromProgId(plat::kSgmlLibraryProgId, clsid)) ||
        plat::Failed(registry.CreateInstance(clsid, nullptr, plat::IID_IUnknown,
                                             reinterpret_cast<void**>(unknown.Out())))) {
        return 0;
    }
    plat::ComPtr<plat::ISGMLLibrary> library;
    if (plat::Failed(unknown->QueryInterface(plat::IID_ISGMLLibrary, reinterpret_cast<void**>(library.Out())))) {
        return 0;
    }
    auto* callback = new (std::nothrow) CSGMLOpen();
    if (callback == nullptr) return 0;
    callback->SetOwner(this);
    // The query adds a second reference: this one goes to the library, the one from creation stays
    // with callback_.
    plat::ISGMLOpen* open = nullptr;
    if (plat::Failed(callback->QueryInterface(plat::IID_ISGMLOpen, reinterpret_cast<void**>(&open)))) {
        callback->Release();
        return 0;
    }
    library->SetOpen(open);  // the library takes over the query's reference
    callback_ = callback;
    library_ = std::move(library);
    return 1;
}

void CSGMLControl::UpdateStatusFlags(int16_t mode) {
    if (control_ != nullptr) ShowMode(*control_, mode, false);
}

void CSGMLControl::ShowMode(CVireonControl& control, int16_t mode, bool plainFlag) {
    switch (mode) {
        case 2:
            control.ClearStatusFlags(kMode3Flag, kPlainModeFlag, kOtherModeFlag);
            control.SetStatusFlag(kMode2Flag);
            break;
        case 3:
            control.ClearStatusFlags(kMode2Flag, kPlainModeFlag, kOtherModeFlag);
            control.SetStatusFlag(kMode3Flag);
            break;
        // Mode 0 with plainFlag sets 59 and 69; without it, 69 alone. Both clear 63 and 70.
        default:
            control.ClearStatusFlags(kMode2Flag, kMode3Flag);
            if (plainFlag) {
                control.SetStatusFlag(kPlainModeFlag);
            } else {
                control.ClearStatusFlag(kPlainModeFlag);
            }
            control.SetStatusFlag(kOtherModeFlag);
            break;
    }
}

void CSGMLControl::Detach() {
    // Cleared before Release, which may delete this object; if other references remain,
    // UpdateStatusFlags then does nothing.
    control_ = nullptr;
    Release();
}

}  // namespace vlk
