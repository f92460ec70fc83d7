// The document object as the editing engine's document site: the edits read the document's
// state word and reach the note table through it.

#include "control/automation/document/vireon_document.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"

namespace vlk {

static_assert(document_state::kFieldMode == IEditDocumentSite::kFieldModeBit);
static_assert(document_state::kCorrectionMode == IEditDocumentSite::kCorrectionModeBit);
static_assert(document_state::kEditingDisapproved == IEditDocumentSite::kDisapproveEditingBit);

uint32_t CVireonDocument::StateWord() const {
    // A document kept by the host after its control went has no state left to obey.
    return live_.IsLive() ? control_.GetDocumentStateFlags() : 0;
}

CNoteTable* CVireonDocument::NoteTable(bool create) const {
    if (!live_.IsLive()) return nullptr;
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetNoteTable(create ? 1 : 0) : nullptr;
}

CFrameController* CVireonDocument::FrameController() const {
    if (!live_.IsLive()) return nullptr;
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetFrameController() : nullptr;
}

CHyperlinkAddressTable* CVireonDocument::HyperlinkAddresses() const {
    if (!live_.IsLive()) return nullptr;
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetHyperlinkAddressTable(1) : nullptr;
}

CPageIndexManager* CVireonDocument::PageIndexEntries(bool make) {
    if (!live_.IsLive()) return nullptr;
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetPageIndexLinks(make ? 1 : 0) : nullptr;
}

void CVireonDocument::NotifyProofreadingEdit() {
    if (proofread_ != nullptr) proofread_->HideHighlight();
}

}  // namespace vlk
