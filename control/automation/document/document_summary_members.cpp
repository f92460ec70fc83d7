// The IDocument member that hands out the document's summary interface.

#include "control/automation/document/vireon_document.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/search/summary_interface.h"

namespace vlk {

void CVireonDocument::GetSummarizerInterface(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IDocumentModel* model = control_.GetDocumentModel();
    CSmIFace* summary = model != nullptr ? model->GetSmIFace(1) : nullptr;
    if (summary != nullptr) result.SetObject(&summary->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::PutSummarizerInterface(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // An object is only accepted; Nothing or another value forgets the interface.
    if (kelto::IsObjectValue(*args.GetPutValue(), 2)) return;
    if (IDocumentModel* model = control_.GetDocumentModel()) model->ReleaseSmIFace();
}

}  // namespace vlk
