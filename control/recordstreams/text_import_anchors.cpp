// The import context's layout-box anchors and ruled-line objects of the text it converts.
#include <algorithm>
#include <climits>
#include <utility>

#include "control/records/text_unit_cursors.h"
#include "control/recordstreams/document_settings.h"
#include "control/recordstreams/text_import_context.h"

namespace vlk {
namespace {

constexpr int32_t kBodyArea = 1;
constexpr int32_t kFootnoteArea = 2;

}  // namespace

void CTextImportContext::BeginObjectsOfText(int32_t areaCode, const CTextUnitWriter* writer,
                                            StoredParagraphPosition positionOf) {
    objectsArea_ = areaCode;
    objectsWriter_ = writer;
    paragraphPosition_ = std::move(positionOf);
    pendingAnchors_.Clear();
}

bool CTextImportContext::ConvertsAnchoredText() const {
    return pass_.settings != nullptr && (objectsArea_ == kBodyArea || objectsArea_ == kFootnoteArea);
}

bool CTextImportContext::ConvertsFootnoteText() const { return objectsArea_ == kFootnoteArea; }

int32_t CTextImportContext::ReachedPosition() const { return objectsWriter_ != nullptr ? objectsWriter_->Tell() : 0; }

void CTextImportContext::RepairAnchorPositions(uint16_t paragraphWord, uint32_t p) {
    if (pass_.settings == nullptr) return;
    const int32_t bodyLength = static_cast<int32_t>(std::min<uint32_t>(pass_.settings->BodyTextLength(), INT32_MAX));
    pass_.settings->Anchors().RepairPositions(paragraphWord, static_cast<int32_t>(std::min<uint32_t>(p, INT32_MAX)),
                                              bodyLength);
}

void CTextImportContext::CollectAnchors(uint32_t p, int32_t u) {
    if (!ConvertsAnchoredText()) return;
    // Stored positions are signed in the anchor table.
    const int32_t limit = static_cast<int32_t>(std::min<uint32_t>(p, INT32_MAX));
    pendingAnchors_.Collect(pass_.settings->Anchors(), ConvertsFootnoteText(), &limit, u);
}

void CTextImportContext::CollectRemainingAnchors() {
    if (!ConvertsAnchoredText()) return;
    pendingAnchors_.Collect(pass_.settings->Anchors(), ConvertsFootnoteText(), nullptr, ReachedPosition());
}

void CTextImportContext::RegisterAnchors() {
    if (pass_.settings == nullptr || objectsWriter_ == nullptr || pendingAnchors_.Count() == 0) return;
    pendingAnchors_.Register(pass_.settings->Anchors(), objectsWriter_->StoreId(), pass_.anchorLayoutBox);
}

void CTextImportContext::RestoreRuledLineObjects() {
    if (pass_.keisen == nullptr || pass_.ruledLineRecords == nullptr || objectsWriter_ == nullptr) return;
    const int32_t list = ConvertsFootnoteText() ? CRuledLineRecords::kFootnoteList : CRuledLineRecords::kMainList;
    RestoreRuledLineRecords(*pass_.ruledLineRecords, list, objectsWriter_->StoreId(), paragraphPosition_,
                            ReachedPosition(), *pass_.keisen);
}

bool CTextImportContext::RuledLineObjectFromRecord(const RuledLineRecord& record, CKeisenObject& out) const {
    if (!paragraphPosition_) return false;
    return vlk::RuledLineObjectFromRecord(record, paragraphPosition_, ReachedPosition(), out);
}

}  // namespace vlk
