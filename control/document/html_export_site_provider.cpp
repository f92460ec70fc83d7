// CHtmlExportSiteProvider's writer section (html_export_site_provider.h).

#include "control/document/html_export_site_provider.h"

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/document/html_settings_stream.h"
#include "control/fieldhandlers/field_refresh.h"
#include "control/fileio/html_document_part.h"
#include "control/html/html_export_session.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

// Copied field by field because the two types spell some names differently, such as uploadURL and
// uploadUrl. A setting added to both types must be added here too.
bool CHtmlExportSiteProvider::ReadSettings(HtmlExportSettings& settings) {
    // The settings live with the document model; the document object's properties read the same.
    const CHtmlSettings& held = model_.GetFurtherParts().html;
    settings.saveKind = held.saveKind;
    settings.savePath = held.savePath;
    settings.uploadKind = held.uploadKind;
    settings.uploadUrl = held.uploadURL;
    settings.expressKind = held.expressKind;
    settings.backImageFileName = held.backImageFileName;
    settings.backImageFileUrl = held.backImageFileURL;
    return true;
}

// The document part given at construction comes first; the model's control is asked only without
// one. SetStateFlags chooses in the same order, so flags are read back from where they were put.
// With neither, reading gives 0 and setting does nothing.
uint32_t CHtmlExportSiteProvider::StateFlags() {
    if (document_ != nullptr) return document_->StateFlags();
    const CVireonControl* control = model_.GetControl();
    return control != nullptr ? control->GetDocumentStateFlags() : 0;
}

void CHtmlExportSiteProvider::SetStateFlags(uint32_t flags) {
    if (document_ != nullptr) {
        document_->SetStateFlags(flags);
    } else if (CVireonControl* control = model_.GetControl()) {
        control->SetDocumentStateFlags(flags);
    }
}

// Without a control the answer is 0, which the caller cannot tell from a 0 the control itself
// returned.
int32_t CHtmlExportSiteProvider::FireInquireInstruction(uint32_t code, int32_t buttons) {
    CVireonControl* control = model_.GetControl();
    return control != nullptr ? control->FireInquireInstruction(code, buttons) : 0;
}

bool CHtmlExportSiteProvider::CompleteLayout() {
    CALayoutManager* layout = model_.GetLayoutManager();
    // Only a result of exactly 1 counts as complete; another nonzero value is a failure here.
    return layout != nullptr && layout->LayoutAll() == 1;
}

bool CHtmlExportSiteProvider::RefreshLinkedFields(uint16_t textId) {
    CDocTextStores* stores = model_.GetTextStores();
    if (stores == nullptr) return false;
    const CVireonControl* control = model_.GetControl();
    // The text stores are required, but the edit root is optional: without a control the refresh
    // runs with null in its place.
    CFieldRefresh refresh(*stores, control != nullptr ? FindEditRoot(*control) : nullptr, nullptr);
    namespace fr = field_refresh;
    return refresh.UpdateText(textId, fr::kNumbering | fr::kNumberingReferences | fr::kFootnotes, false);
}

}  // namespace vlk
