// The current-paragraph object (see current_paragraph.h).

#include "control/automation/document/current_paragraph.h"

#include <new>

#include "control/automation/formats/para_style.h"
#include "control/automation/document/current_object_parts.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

// Makes the caret's paragraph style object on the first style read and hands out that same object
// later. Members are released after this body, so styleRef_ still keeps the style alive while it
// is told to forget its parent.
CCurrentParagraph::~CCurrentParagraph() {
    if (style_ != nullptr) style_->DetachParent();
}

void CCurrentParagraph::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentApplication(result); }

void CCurrentParagraph::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentParent(control_, result); }

void CCurrentParagraph::GetStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (style_ == nullptr) {
        auto* made = new (std::nothrow) CParaStyle(control_, &DispatchPart());
        if (made == nullptr) return;
        // Set together: style_ gives typed access, styleRef_ holds the reference.
        style_ = made;
        styleRef_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(&style_->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
