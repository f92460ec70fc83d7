#include "control/automation/kelto/system_file.h"

#include "common/macro_string.h"
#include "control/automation/document/page_setups_object.h"
#include "control/mergedata/merge_source_reads.h"

namespace vlk {

CSystemFile::~CSystemFile() {
    if (pageSetups_ != nullptr) pageSetups_->DetachParent();
}

void CSystemFile::GetPageSetups(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (pageSetups_ == nullptr) {
        CPageSetupsObject* made = CPageSetupsObject::Create(control_, &DispatchPart());
        if (made == nullptr) return;
        pageSetupsRef_ = kelto::AdoptDispatch(made);
        pageSetups_ = made;
    }
    result.SetObject(&pageSetups_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CSystemFile::CheckPrintMergeFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroString fileName;
    args.GetItem(0)->ToString(fileName);
    result.SetLong(CheckMergeFile(fileName.View()));
}

}  // namespace vlk
