// The current-character object (see current_character.h).

#include "control/automation/document/current_character.h"

#include <new>

#include "control/automation/formats/char_style.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

CCurrentCharacter::~CCurrentCharacter() {
    if (style_ != nullptr) style_->DetachParent();
}

void CCurrentCharacter::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CCurrentCharacter::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* parent = control_.GetKeltoObject()) parent->MakeSelfValue(result);
}

void CCurrentCharacter::GetStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (style_ == nullptr) {
        auto* made = new (std::nothrow) CCharStyle(control_, &DispatchPart());
        if (made == nullptr) return;
        style_ = made;
        styleRef_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(&style_->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
