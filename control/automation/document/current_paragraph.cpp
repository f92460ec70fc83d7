// The current-paragraph object (see current_paragraph.h).

#include "control/automation/document/current_paragraph.h"

#include <new>

#include "control/automation/formats/para_style.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

CCurrentParagraph::~CCurrentParagraph() {
    if (style_ != nullptr) style_->DetachParent();
}

void CCurrentParagraph::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CCurrentParagraph::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* parent = control_.GetKeltoObject()) parent->MakeSelfValue(result);
}

void CCurrentParagraph::GetStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (style_ == nullptr) {
        auto* made = new (std::nothrow) CParaStyle(control_, &DispatchPart());
        if (made == nullptr) return;
        style_ = made;
        styleRef_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(&style_->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
