// The findings' objects of the proofreading interface (the checked strings and the document
// actions) are not built yet: the interface has none, and nothing is shown or released.

#include "control/automation/proofread/pelmo_interface.h"

namespace vlk {

CPelmoCheckedStrings* CIPelmoIf::GetCheckedStrings() { return checkedStrings_; }

CPelmoDocActions* CIPelmoIf::GetDocActions() { return docActions_; }

void CIPelmoIf::HideHighlight() {}

void CIPelmoIf::ReleaseDocActions() {}

void CIPelmoIf::ReleaseCheckedStrings() {}

}  // namespace vlk
