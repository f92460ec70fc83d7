// The findings' objects of the proofreading interface, each made on first use: the document
// actions, which carry the jump highlight, and the checked strings, which the host may hold
// past Delete (they are let go of then and add nothing more).

#include <new>

#include "control/automation/proofread/pelmo_checked_strings.h"
#include "control/automation/proofread/pelmo_doc_actions.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

CPelmoCheckedStrings* CIPelmoIf::GetCheckedStrings() {
    if (checkedStrings_ == nullptr && live_.IsLive()) {
        auto* made = new (std::nothrow) CPelmoCheckedStrings(control_, *this);
        if (made == nullptr) control_.ThrowOutOfMemory();
        checkedStrings_ = made;
        checkedStringsRef_ = kelto::AdoptDispatch(made);
    }
    return checkedStrings_;
}

void CIPelmoIf::GetCheckedStringsMember(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (CPelmoCheckedStrings* strings = GetCheckedStrings()) {
        result.SetObject(&strings->DispatchPart(), kelto::macro_ref::kAddRef);
    }
}

CPelmoDocActions* CIPelmoIf::GetDocActions() {
    if (docActions_ == nullptr) docActions_ = new (std::nothrow) CPelmoDocActions(control_);
    return docActions_;
}

void CIPelmoIf::HideHighlight() {
    if (docActions_ != nullptr) docActions_->HideHighlight();
}

void CIPelmoIf::ReleaseDocActions() {
    delete docActions_;
    docActions_ = nullptr;
}

void CIPelmoIf::ReleaseCheckedStrings() {
    if (checkedStrings_ == nullptr) return;
    checkedStrings_->Detach();
    checkedStrings_ = nullptr;
    checkedStringsRef_.Reset();
}

}  // namespace vlk
