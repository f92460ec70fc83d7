// The document's field refresh at load, save, print and on RenewField, and the linked results
// computed again after a load.

#include "control/automation/document/vireon_document.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/fieldhandlers/field_refresh.h"
#include "platform/base/clock.h"

namespace vlk {

void CVireonDocument::RefreshFields(uint32_t kinds, uint32_t texts, bool redraw, int32_t renewal) {
    CDocumentModel* model = GetDocumentModel(control_);
    if (model == nullptr || model->GetTextStores() == nullptr) return;
    const int32_t before = fieldRenewal_;
    fieldRenewal_ = renewal;
    // Every field of the pass shows one moment and one reading of the information.
    inFieldPass_ = true;
    fieldMoment_.reset();
    fieldInformation_.reset();
    CFieldRefresh refresh(*model->GetTextStores(), FindEditRoot(control_), fieldValues_);
    // A text whose fields cannot be walked to its end keeps what it holds; the others are done.
    static_cast<void>(refresh.UpdateAll(kinds, texts, redraw));
    inFieldPass_ = false;
    fieldRenewal_ = before;
}

void CVireonDocument::RefreshLinkedFieldsAfterLoad(CEditPublic& root) {
    CDocumentModel* model = GetDocumentModel(control_);
    if (model == nullptr || model->GetTextStores() == nullptr) return;
    CFieldRefresh refresh(*model->GetTextStores(), &root, nullptr);
    // A text whose fields cannot be walked to its end keeps the results it was saved with.
    static_cast<void>(refresh.UpdateLinkedAfterLoad(field_refresh::kLinkedResults));
}

plat::PropertyMoment CVireonDocument::CurrentMoment() {
    if (!inFieldPass_ || !fieldMoment_) {
        const plat::SystemTime now = plat::CurrentClock().LocalTime();
        fieldMoment_ = plat::PropertyMoment{now.year, now.month, now.day, now.hour, now.minute, now.second};
    }
    return *fieldMoment_;
}

DocInfoSource CVireonDocument::Information() {
    if (!inFieldPass_ || !fieldInformation_) {
        fieldInformation_.emplace();
        if (FileObject() == nullptr || !file_.GetDocumentInformation(*fieldInformation_)) {
            fieldInformation_.reset();
            return {};
        }
    }
    return {&*fieldInformation_, nullptr};
}

void CVireonDocument::NoteCurrentValueField() { ChangeState(document_state::kDocInfoFields, true); }

bool CVireonDocument::WriteInformationText(plat::InformationItem item, std::u16string_view text) {
    plat::DocumentInformation information;
    if (FileObject() == nullptr || !file_.GetDocumentInformation(information) ||
        information.SetText(item, text) != plat::S_OK || !file_.SetDocumentInformation(information)) {
        return false;
    }
    // A pass under way reads the information again.
    fieldInformation_.reset();
    return true;
}

void CVireonDocument::RefreshFieldsForPrint() {
    // The print is recorded first: its moment is what the last-print fields show on the paper.
    plat::DocumentInformation information;
    if (FileObject() != nullptr && file_.GetDocumentInformation(information)) {
        information.RecordPrint(CurrentMoment());
        static_cast<void>(file_.SetDocumentInformation(information));
    }
    RefreshFields(field_refresh::kDocumentInfo | field_refresh::kPrintDateTime, field_refresh::kAllTexts, true,
                  field_renewal::kNone);
}

void CVireonDocument::RefreshHeaderFooterFields() {
    ChangeState(document_state::kDocInfoFields, true);
    RefreshFields(field_refresh::kDocumentInfo | field_refresh::kCurrentDateTime, field_refresh::kHeaderFooterTexts,
                  false, field_renewal::kNone);
}

void CVireonDocument::CallRenewField(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RefreshFields(field_refresh::kDocumentInfo, field_refresh::kAllTexts, true, field_renewal::kRenewField);
    result.Clear();
}

}  // namespace vlk
