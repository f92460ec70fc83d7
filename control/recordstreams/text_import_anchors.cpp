// The import context's layout-box anchors and ruled-line objects of the text it converts.
#include <algorithm>
#include <climits>

#include "control/recordstreams/document_settings.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// BindText sets the area code to 1 for area kind 0 and to 2 for area kind 1. Frame text gets 4,
// which matches neither constant, so it takes no part in collecting anchors.
constexpr int32_t kBodyArea = 1;
constexpr int32_t kFootnoteArea = 2;

// Clamps instead of wrapping: 0xFFFFFFFF becomes 2147483647 and not -1, so a very large stored
// position still compares as lying behind every smaller one.
int32_t Signed(uint32_t p) { return static_cast<int32_t>(std::min<uint32_t>(p, INT32_MAX)); }

// The document position the import noted for a stored paragraph; -1 when it has none.
StoredParagraphPosition NotedPositions(CStoredParagraphReader& paragraphs) {
    // The lambda holds the reader by reference and looks the entry up when it is called, so it
    // must not outlive the reader. ImportParagraph fills in writerPosition, so the positions count
    // once the text has been imported.
    return [&paragraphs](uint32_t paragraph) {
        return paragraph < static_cast<uint32_t>(paragraphs.ParagraphCount())
                   ? paragraphs.Entry(static_cast<int32_t>(paragraph)).writerPosition
                   : -1;
    };
}

}  // namespace

// The settings test comes first because both collecting methods dereference pass_.settings as soon
// as this returns true.
bool CTextImportContext::ConvertsAnchoredText() const {
    return pass_.settings != nullptr && (AreaCode() == kBodyArea || AreaCode() == kFootnoteArea);
}

bool CTextImportContext::ConvertsFootnoteText() const { return AreaCode() == kFootnoteArea; }

// Asks the store and not writer_, because FinishText has already detached the writer when the
// ruled-line objects are restored. storeId_ keeps its value after that, so the store can still be
// found.
int32_t CTextImportContext::TextLength() const {
    CTextStore* store = nullptr;
    if (pass_.document == nullptr || pass_.document->GetTextStores() == nullptr ||
        !pass_.document->GetTextStores()->GetStore(storeId_, store) || store == nullptr) {
        return 0;
    }
    return store->GetCount();
}

void CTextImportContext::RepairAnchorPositions(uint16_t paragraphWord, uint32_t p) {
    if (pass_.settings == nullptr) return;
    pass_.settings->Anchors().RepairPositions(paragraphWord, Signed(p), Signed(pass_.settings->BodyTextLength()));
}

void CTextImportContext::CollectAnchors(uint32_t p, int32_t u) {
    if (!ConvertsAnchoredText()) return;
    // The limit goes to Collect by pointer, since a null pointer there means that there is no
    // limit.
    const int32_t limit = Signed(p);
    pendingAnchors_.Collect(pass_.settings->Anchors(), ConvertsFootnoteText(), &limit, u);
}

void CTextImportContext::CollectRemainingAnchors() {
    if (!ConvertsAnchoredText()) return;
    // Needs the writer still attached for Tell, so FinishText calls this before writer_.Detach.
    pendingAnchors_.Collect(pass_.settings->Anchors(), ConvertsFootnoteText(), nullptr, writer_.Tell());
}

void CTextImportContext::RegisterAnchors() {
    if (pass_.settings == nullptr) return;
    pendingAnchors_.Register(pass_.settings->Anchors(), storeId_, pass_.anchorLayoutBox);
}

void CTextImportContext::RestoreRuledLineObjects(CStoredParagraphReader& paragraphs) {
    if (pass_.keisen == nullptr || pass_.ruledLineRecords == nullptr) return;
    // Frame text takes the main list just as the body does. The area code and store id are those
    // BindText set for the last text, so this has to run before another text is bound.
    const int32_t list = ConvertsFootnoteText() ? CRuledLineRecords::kFootnoteList : CRuledLineRecords::kMainList;
    RestoreRuledLineRecords(*pass_.ruledLineRecords, list, storeId_, NotedPositions(paragraphs), TextLength(),
                            *pass_.keisen);
}

bool CTextImportContext::RuledLineObjectFromRecord(const RuledLineRecord& record, CStoredParagraphReader& paragraphs,
                                                   CKeisenObject& out) const {
    // The vlk:: qualifier is needed: inside the class the plain name finds this member, which
    // hides the free function.
    return vlk::RuledLineObjectFromRecord(record, NotedPositions(paragraphs), TextLength(), out);
}

}  // namespace vlk
