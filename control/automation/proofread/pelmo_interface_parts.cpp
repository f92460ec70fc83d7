// The findings' objects of the proofreading interface: the document actions are made on first
// use and carry the jump highlight; the checked strings are not built yet (the interface has
// none, and nothing is released).

#include <new>

#include "control/automation/proofread/pelmo_doc_actions.h"
#include "control/automation/proofread/pelmo_interface.h"

namespace vlk {

CPelmoCheckedStrings* CIPelmoIf::GetCheckedStrings() { return checkedStrings_; }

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

void CIPelmoIf::ReleaseCheckedStrings() {}

}  // namespace vlk
