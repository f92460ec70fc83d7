// The tables that keep positions in texts, told of every change of a store that has a
// document: the mark table and the range table, the ruled-line tables and their cell
// contents, and for the body the abstract ranges.
#include "control/textstore/text_position_table.h"
#include "control/keisen/keisen_cell_contents.h"
#include "control/keisen/keisen_grid_model.h"
#include "control/links/abstract_range_table.h"
#include "control/shell/document_model.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_range_table.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace text_dependents_detail {

CDocumentModel* ModelOf(CVireonControl* document) {
    return document != nullptr ? document->GetDocumentModel() : nullptr;
}

void MarkCellContentsStale(CVireonControl& document) {
    if (CKeisenCellContents* cells = document.GetKeisenCellContents()) cells->MarkStale();
}

CAbstractRangeTable* BodyAbstractRanges(CVireonControl* document, uint16_t storeId) {
    CDocumentModel* model = ModelOf(document);
    return model != nullptr && storeId == CDocTextStores::kBodyStoreId ? model->GetAbstractRangeTable(0) : nullptr;
}

}  // namespace text_dependents_detail

void CTextStore::NotifyInserted(int32_t pos, int32_t n) {
    using namespace text_dependents_detail;
    if (document_ == nullptr) return;
    if (CDocumentModel* model = ModelOf(document_)) {
        if (CTextPositionTable* marks = model->GetPositionTable(0)) marks->OnInsert(id_, pos, n);
        if (CTextRangeTable* ranges = model->GetRangeTable(0)) ranges->OnInsert(id_, pos, n);
    }
    if (CKeisenGridModel* grid = document_->GetKeisenGridModel()) grid->OnTextInserted(id_, pos, n);
    if (CAbstractRangeTable* abstract = BodyAbstractRanges(document_, id_)) abstract->TextInserted(pos, n);
    MarkCellContentsStale(*document_);
}

void CTextStore::NotifyDeleted(int32_t pos, int32_t n) {
    using namespace text_dependents_detail;
    if (document_ == nullptr) return;
    if (CDocumentModel* model = ModelOf(document_)) {
        if (CTextPositionTable* marks = model->GetPositionTable(0)) marks->OnDelete(id_, pos, n);
        if (CTextRangeTable* ranges = model->GetRangeTable(0)) ranges->OnDelete(id_, pos, n);
    }
    if (CKeisenGridModel* grid = document_->GetKeisenGridModel()) grid->OnTextDeleted(id_, pos, n, count_ - 1);
    MarkCellContentsStale(*document_);
}

void CTextStore::NotifyReplaced(int32_t pos, int32_t nOld, int32_t nNew) {
    using namespace text_dependents_detail;
    if (document_ == nullptr) return;
    if (CDocumentModel* model = ModelOf(document_)) {
        if (CTextPositionTable* marks = model->GetPositionTable(0)) marks->OnReplace(id_, pos, nOld, nNew);
        if (CTextRangeTable* ranges = model->GetRangeTable(0)) ranges->OnReplace(id_, pos, nOld, nNew);
    }
    if (CKeisenGridModel* grid = document_->GetKeisenGridModel()) {
        grid->OnTextReplaced(id_, pos, nOld, nNew, count_);
    }
    // The abstract ranges of the body follow the change of length, as its undo (a deletion
    // and an insertion) will tell them.
    if (CAbstractRangeTable* abstract = BodyAbstractRanges(document_, id_)) {
        if (nNew > nOld) abstract->TextInserted(pos + nOld, nNew - nOld);
        if (nNew < nOld) abstract->TextDeleted(pos + nNew, nOld - nNew);
    }
    MarkCellContentsStale(*document_);
}

void CTextStore::ResetDependents() {
    using namespace text_dependents_detail;
    if (document_ == nullptr) return;
    if (CDocumentModel* model = ModelOf(document_)) {
        if (CTextPositionTable* marks = model->GetPositionTable(0)) marks->ResetStore(id_);
        if (CTextRangeTable* ranges = model->GetRangeTable(0)) ranges->ResetStore(id_);
    }
    if (CKeisenGridModel* grid = document_->GetKeisenGridModel()) grid->OnStoreReset(id_);
}

void CTextStore::NotifyAppended(uint16_t otherId, int32_t offset) {
    CDocumentModel* model = text_dependents_detail::ModelOf(document_);
    if (model == nullptr) return;
    if (CTextPositionTable* marks = model->GetPositionTable(0)) marks->OnAppend(otherId, id_, offset);
    if (CTextRangeTable* ranges = model->GetRangeTable(0)) ranges->OnAppend(otherId, id_, offset);
}

void CTextStore::NotifyInsertReplayed(int32_t pos, int32_t n) {
    using namespace text_dependents_detail;
    if (CDocumentModel* model = ModelOf(document_)) {
        if (CTextRangeTable* ranges = model->GetRangeTable(0)) ranges->OnInsert(id_, pos, n);
    }
    if (CAbstractRangeTable* abstract = BodyAbstractRanges(document_, id_)) abstract->TextInserted(pos, n);
}

void CTextStore::NotifyDeleteReplayed(int32_t pos, int32_t n) {
    if (CDocumentModel* model = text_dependents_detail::ModelOf(document_)) {
        if (CTextRangeTable* ranges = model->GetRangeTable(0)) ranges->OnDelete(id_, pos, n);
    }
}

void CTextStore::NotifyAbstractRangesOfDelete(int32_t pos, int32_t n) {
    if (CAbstractRangeTable* abstract = text_dependents_detail::BodyAbstractRanges(document_, id_)) {
        abstract->TextDeleted(pos, n);
    }
}

}  // namespace vlk
