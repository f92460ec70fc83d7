// The document's field refresh at load, save, print and on RenewField.

#include "control/automation/document/vireon_document.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/fieldhandlers/field_refresh.h"

namespace vlk {

void CVireonDocument::RefreshFields(uint32_t kinds, uint32_t texts, bool redraw, int32_t renewal) {
    CDocumentModel* model = GetDocumentModel(control_);
    if (model == nullptr || model->GetTextStores() == nullptr) return;
    const int32_t before = fieldRenewal_;
    fieldRenewal_ = renewal;
    CFieldRefresh refresh(*model->GetTextStores(), FindEditRoot(control_), fieldValues_);
    // A text whose fields cannot be walked to its end keeps what it holds; the others are done.
    static_cast<void>(refresh.UpdateAll(kinds, texts, redraw));
    fieldRenewal_ = before;
}

void CVireonDocument::RefreshFieldsForPrint() {
    RefreshFields(field_refresh::kDocumentInfo | field_refresh::kPrintDateTime, field_refresh::kAllTexts, true,
                  field_renewal::kNone);
}

void CVireonDocument::CallRenewField(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RefreshFields(field_refresh::kDocumentInfo, field_refresh::kAllTexts, true, field_renewal::kRenewField);
    result.Clear();
}

}  // namespace vlk
