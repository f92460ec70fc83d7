// Footnote numbers by page: the pages reported by the pagination go to the footnote table, and
// the results it renumbered are written back into the body and the footnote text.
#include "control/document/footnote_page_numbers.h"

#include "control/core/shell/modified_bits_scope.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_result_text.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Asks for the footnote table without making it: a document without footnotes has no numbers.
constexpr int32_t kFootnotesIfMade = 1;

// Puts the control's modified flag back to clear when it was clear as the scope began.
class ControlModifiedFlagKept {
public:
    explicit ControlModifiedFlagKept(CVireonControl* control)
        : control_(control), wasModified_(control != nullptr && control->IsModified()) {}
    ~ControlModifiedFlagKept() {
        if (control_ != nullptr && !wasModified_) control_->SetModifiedFlag(false);
    }
    ControlModifiedFlagKept(const ControlModifiedFlagKept&) = delete;
    ControlModifiedFlagKept& operator=(const ControlModifiedFlagKept&) = delete;

private:
    CVireonControl* control_;
    bool wasModified_;
};

}  // namespace

void CFootnotePageNumbers::FootnoteReferencePlaced(int32_t id, int32_t page, int32_t position) {
    pageReferences_.FootnotePlaced(id, page);
    if (CFootnoteManager* footnotes = model_.GetFootnoteSettings(kFootnotesIfMade)) {
        // A reference whose record cannot be read keeps the number it shows.
        static_cast<void>(footnotes->NoteReferencePage(static_cast<int16_t>(id), page, position));
    }
}

void CFootnotePageNumbers::PagesLaidOut(CALayoutManager& manager) {
    // Results that follow the pages leave the document as it was saved: both writers keep the
    // document state's modified bits, and the control's own modified flag is kept here.
    const ControlModifiedFlagKept modifiedFlag(model_.GetControl());
    RenumberFootnotes(manager);
    pageReferences_.PagesLaidOut(manager);
    pageNumberFields_.PagesLaidOut(manager);
    indexEntries_.PagesLaidOut();
}

void CFootnotePageNumbers::RenumberFootnotes(CALayoutManager& manager) {
    CFootnoteManager* footnotes = model_.GetFootnoteSettings(kFootnotesIfMade);
    if (footnotes == nullptr) return;
    const std::vector<CFootnoteManager::Redraw> redraw = footnotes->RenumberAfterPagination();
    if (redraw.empty()) return;
    CTextStore* body = nullptr;
    CTextStore* notes = nullptr;
    CDocTextStores* stores = model_.GetTextStores();
    if (stores == nullptr || !stores->FindStore(CDocTextStores::kBodyStoreId, body)) return;
    if (!stores->FindStore(CDocTextStores::kFootnoteStoreId, notes)) notes = nullptr;
    CTextFieldAccess bodyFields(body, &model_);
    CTextFieldAccess noteFields(notes, &model_);
    // Numbers that follow the pages are no change of the document.
    const CModifiedBitsScope modifiedBits(model_.GetControl());
    // The records hold the positions of the last pass; each result written before a field
    // shifts it by the change of length.
    int32_t bodyShift = 0;
    int32_t noteShift = 0;
    for (const CFootnoteManager::Redraw& footnote : redraw) {
        RedrawField(*body, bodyFields, footnote.markPosition, CFootnoteManager::kMarkKind, footnote.id,
                    footnote.page, manager, manager.GetMainArea(), bodyShift);
        // (the footnote text's area layout is made on first request: only a known field asks)
        if (notes != nullptr && footnote.areaPosition >= 0) {
            RedrawField(*notes, noteFields, footnote.areaPosition, CFootnoteManager::kAreaKind, footnote.id,
                        footnote.page, manager, manager.GetFootnoteArea(), noteShift);
        }
    }
}

void CFootnotePageNumbers::RedrawField(CTextStore& store, CTextFieldAccess& fields, int32_t position, uint16_t kind,
                                       int16_t id, int32_t page, CALayoutManager& manager, CAAreaLayout* area,
                                       int32_t& shift) {
    if (position < 0) return;
    const int32_t at = position + shift;
    // A field that is not where the record says waits for its next update.
    if (!fields.IsFieldAt(at) || fields.GetFieldKind(at) != kind || LinkIdOfField(fields, at) != id) return;
    FieldResultReport report;
    report.page = page;
    const int32_t before = store.GetCount();
    static_cast<void>(fields.UpdateFieldResult(at, report));
    const int32_t change = store.GetCount() - before;
    if (change == 0) return;
    if (area != nullptr) manager.NoteTextChanged(*area, at, change);
    shift += change;
}

}  // namespace vlk
