// The IDocument members that hand out the document's summary interface, its proofreading
// interface and its postcard auto-layout areas.

#include "control/automation/document/vireon_document.h"

#include <new>

#include "control/automation/proofread/pelmo_interface.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/search/summary_interface.h"

namespace vlk {

// With no model or no summary object the result stays untouched. Otherwise the value takes its own
// reference, so the caller's release does not use up the model's.
void CVireonDocument::GetSummarizerInterface(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IDocumentModel* model = control_.GetDocumentModel();
    CSmIFace* summary = model != nullptr ? model->GetSmIFace(1) : nullptr;
    if (summary != nullptr) result.SetObject(&summary->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CVireonDocument::PutSummarizerInterface(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // An object is only accepted; Nothing or another value forgets the interface.
    if (kelto::IsObjectValue(*args.GetPutValue(), 2)) return;
    // Asking for the model at the time of the call covers a control that has none: there is then
    // nothing to forget.
    if (IDocumentModel* model = control_.GetDocumentModel()) model->ReleaseSmIFace();
}

// Made on the first read and kept. proofreadRef_ owns the object, while proofread_ is the plain
// pointer that tells whether one exists.
void CVireonDocument::GetProofread(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (proofread_ == nullptr) {
        auto* made = new (std::nothrow) CIPelmoIf(control_);
        if (made == nullptr) return;
        // The reference is held before Bind, so the early return on failure releases the new
        // object. Both members are set only after Bind succeeds, which lets a later read start
        // afresh instead of handing out an unbound object.
        plat::ComPtr<kelto::CDispatchPart> held = kelto::AdoptDispatch(made);
        if (!made->Bind()) return;
        proofread_ = made;
        proofreadRef_ = std::move(held);
    }
    result.SetObject(proofreadRef_.Get(), kelto::macro_ref::kAddRef);
}

// Follows the pattern of the summary getter: the model supplies the object, and a missing model or
// object leaves the result as it was.
void CVireonDocument::GetAutoLayoutAreas(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IDocumentModel* model = control_.GetDocumentModel();
    CAlAreas* areas = model != nullptr ? model->GetAlAreas(1) : nullptr;
    if (areas != nullptr) result.SetObject(&areas->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
