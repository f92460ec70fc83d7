// The document's SGML object (see sgml_control.h).

#include "control/automation/sgml/sgml_control.h"

#include <new>
#include <utility>

#include "control/automation/sgml/sgml_document_site.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/core/shell/vireon_control.h"
#include "platform/com/class_registry.h"

namespace vlk {

// Ties the lifetimes of the document's SGML object, the outside library and the callback object
// together, and shows the SGML mode as status flags of the control. ConnectLibrary builds the
// library and callback as a pair and stores them only once both are ready. Detach cuts the links
// upwards at once, while library and callback stay until the last reference goes and
// OnFinalRelease lets go of them.
CSGMLControl::CSGMLControl(CVireonControl* owner, ISgmlDocumentSite* document) {
    static_cast<void>(Init(owner, document));
}

int CSGMLControl::Init(CVireonControl* owner, ISgmlDocumentSite* document) {
    EnableAutomation();
    owner_ = owner;
    document_ = document;
    callback_ = nullptr;
    return 1;
}

void CSGMLControl::Detach() {
    owner_ = nullptr;
    document_ = nullptr;
    // Must come last, since dropping this reference may delete the object.
    ExternalRelease();
}

// The early returns need no clean-up for the library, as the ComPtr locals release what they hold.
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
    // Without a callback object the library reference goes too (nothing would hold it).
    auto* callback = new (std::nothrow) CSGMLOpen();
    if (callback == nullptr) return 0;
    // Set before the query, because the callback's QueryInterface asks the owner's document first.
    callback->SetOwner(this);
    plat::ISGMLOpen* open = nullptr;
    if (plat::Failed(callback->QueryInterface(plat::IID_ISGMLOpen, reinterpret_cast<void**>(&open)))) {
        // Drops the reference from creation, the one that callback_ would otherwise hold.
        callback->Release();
        return 0;
    }
    callback_ = callback;
    library->SetOpen(open);  // the library takes over the query's reference
    // Stored last, so IsConnected stays false until the library has its callback.
    library_ = std::move(library);
    return 1;
}

void CSGMLControl::UpdateModeFlags(int16_t) {
    if (owner_ != nullptr && document_ != nullptr) ShowMode(*owner_, document_->GetSgmlMode(), false);
}

// Mode flags of the other modes are cleared before the new one is set. Going from mode 2 to mode 0
// clears 63 and sets 69, and with plainFlag also 59; modes 2 and 3 ignore plainFlag.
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
        default:
            if (plainFlag) {
                control.ClearStatusFlags(kMode2Flag, kMode3Flag);
                control.SetStatusFlag(kPlainModeFlag);
            } else {
                control.ClearStatusFlags(kMode2Flag, kMode3Flag, kPlainModeFlag);
            }
            control.SetStatusFlag(kOtherModeFlag);
            break;
    }
}

// The early returns leave result as it was, so it reads as Empty only if the caller passed it so.
void CSGMLControl::GetLibraryObject(kelto::CMacroValue& result) const {
    if (library_.Get() == nullptr) return;
    plat::IUnknown* object = library_->GetAutomationObject(1);
    if (object == nullptr) return;
    result.SetObject(object, kelto::macro_ref::kAddRef);
    // The value took its own reference through kAddRef, so the one from the library is dropped
    // here.
    object->Release();
}

void CSGMLControl::AnswerEmpty(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

void CSGMLControl::OnFinalRelease() {
    owner_ = nullptr;
    document_ = nullptr;
    // The library goes first, as it holds a reference to the callback.
    library_.Reset();
    if (callback_ != nullptr) {
        // The callback may outlive this object if someone else still holds it, so its pointer back
        // must be cleared before the release.
        callback_->DetachOwner();
        std::exchange(callback_, nullptr)->Release();
    }
    kelto::CAutomationObject<CSGMLControl>::OnFinalRelease();
}

}  // namespace vlk
