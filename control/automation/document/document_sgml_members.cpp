// The document's SGML members: the SGML object and the SGML mode (see vireon_document.h).

#include <new>
#include <utility>

#include "common/runtime/macro_error.h"
#include "control/automation/document/sgml_control.h"
#include "control/automation/document/vireon_document.h"

namespace vlk {

void CVireonDocument::GetSgml(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (sgml_ == nullptr) {
        sgml_ = new (std::nothrow) CSGMLControl(control_);
        if (sgml_ == nullptr) return;
        if (sgml_->ConnectLibrary() == 0) {
            std::exchange(sgml_, nullptr)->Detach();
            return;
        }
    }
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

void CVireonDocument::GetSgmlModeValue(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(sgmlMode_); }

void CVireonDocument::PutSgmlModeValue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    sgmlMode_ = args.GetPutValue()->ToShort();
    CSGMLControl::ShowMode(control_, sgmlMode_, true);
}

void CVireonDocument::SetSgmlMode(int16_t mode) {
    sgmlMode_ = mode;
    if (sgml_ != nullptr) sgml_->UpdateStatusFlags(mode);
}

}  // namespace vlk
