// The document's macro members: DocumentMacros over the document model's macro site, and the
// unsaved macros that Saved and IsEmpty take into account (see vireon_document.h).

#include "control/automation/document/vireon_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_macro_site.h"
#include "control/document/document_model.h"

namespace vlk {

CVireMacrosSite* CVireonDocument::GetMacroSite() {
    CDocumentModel* model = live_.IsLive() ? GetDocumentModel(control_) : nullptr;
    return model != nullptr ? model->GetMacroSite(&DispatchPart()) : nullptr;
}

bool CVireonDocument::HasUnsavedMacros() const {
    const CDocumentModel* model = live_.IsLive() ? GetDocumentModel(control_) : nullptr;
    const CVireMacrosSite* site = model != nullptr ? model->FindMacroSite() : nullptr;
    return site != nullptr && site->HasUnsavedMacros() != 0;
}

void CVireonDocument::ReleaseOwnMacroSite() {
    CDocumentModel* model = live_.IsLive() ? GetDocumentModel(control_) : nullptr;
    const CVireMacrosSite* site = model != nullptr ? model->FindMacroSite() : nullptr;
    if (site != nullptr && site->Parent() == &DispatchPart()) model->ReleaseMacroSite();
}

void CVireonDocument::GetDocumentMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (CVireMacrosSite* site = GetMacroSite()) site->DocumentMacros(args, result);
}

}  // namespace vlk
