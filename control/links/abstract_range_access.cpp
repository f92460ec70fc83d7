/*
 * Answers questions about keyed text ranges and changes them through the range table of the
 * control's document model. The table is fetched anew in each call and not kept, because
 * RemoveGroup can have the model delete it. Control, model and table may each be null; most
 * methods then return 0, false, null or -1, but IsInRange treats the picked-out key differently.
 * Two methods also read the body text store to place ranges by its character count.
 */
#include "control/links/abstract_range_access.h"

#include "control/core/shell/document_model_interface.h"
#include "control/links/paragraph_scan.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kCreate = 1;
constexpr int32_t kDoNotCreate = 0;

}  // namespace

// A null control is stored too, which detaches the object: later calls then find no table.
int32_t CAbstractRangeAccess::Bind(CVireonControl* control) {
    control_ = control;
    return control != nullptr ? 1 : 0;
}

CAbstractRangeTable* CAbstractRangeAccess::Table(bool create) const {
    IDocumentModel* model = control_ != nullptr ? control_->GetDocumentModel() : nullptr;
    return model != nullptr ? model->GetAbstractRangeTable(create ? kCreate : kDoNotCreate) : nullptr;
}

int32_t CAbstractRangeAccess::AddRange(int32_t start, int32_t end, int16_t key) {
    CAbstractRangeTable* table = Table(true);
    return table != nullptr ? table->AddRange(start, end, key) : 0;
}

const AbstractRange* CAbstractRangeAccess::GetRange(int32_t index, int16_t key) {
    CAbstractRangeTable* table = Table(true);
    return table != nullptr ? table->GetRange(index, key) : nullptr;
}

int32_t CAbstractRangeAccess::FindRange(int32_t pos, int16_t key) {
    CAbstractRangeTable* table = Table(true);
    // A miss is -1 because 0 is a valid index.
    return table != nullptr ? table->FindRange(pos, key) : -1;
}

int32_t CAbstractRangeAccess::RangeCount(int16_t key) {
    CAbstractRangeTable* table = Table(false);
    return table != nullptr ? table->RangeCount(key) : 0;
}

bool CAbstractRangeAccess::IsRangeStart(int32_t pos, int16_t key) {
    CAbstractRangeTable* table = Table(false);
    return table != nullptr && table->IsRangeStart(pos, key);
}

int32_t CAbstractRangeAccess::RemoveRange(int16_t key, int32_t index) {
    CAbstractRangeTable* table = Table(false);
    return table != nullptr ? table->RemoveRanges(key, index) : 0;
}

int32_t CAbstractRangeAccess::RemoveRangeAt(int16_t key, int32_t pos) {
    CAbstractRangeTable* table = Table(false);
    if (table == nullptr) return 0;
    const int32_t index = table->FindRange(pos, key);
    // The index must be tested first: RemoveRanges takes -1 as the whole group, as RemoveGroup
    // uses it, so passing on a miss would remove every range of the key.
    return index >= 0 && table->RemoveRanges(key, index) != 0 ? 1 : 0;
}

bool CAbstractRangeAccess::IsInRange(int32_t pos, int16_t key) {
    CAbstractRangeTable* table = Table(false);
    // Without any picked-out range the whole text counts as picked out, whether the table is
    // missing or the group is empty. Once one range exists, only positions inside the group's
    // ranges pass. For other keys, no table means false.
    if (table == nullptr) return key == CAbstractRangeTable::kPickedOut;
    if (key == CAbstractRangeTable::kPickedOut && table->RangeCount(key) == 0) return true;
    return table->Contains(pos, key);
}

int32_t CAbstractRangeAccess::RemoveGroup(int16_t key) {
    CAbstractRangeTable* table = Table(false);
    if (table == nullptr) return 0;
    const int32_t result = table->RemoveRanges(key, -1);
    // The table goes once its last group is empty, and must not be used after this line. The
    // control and model need no null test here, since Table could not have returned a table
    // without them.
    if (table->IsEmpty()) control_->GetDocumentModel()->DeleteAbstractRangeTable();
    return result;
}

CTextStore* CAbstractRangeAccess::BodyStore() const {
    IDocumentModel* model = control_ != nullptr ? control_->GetDocumentModel() : nullptr;
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    CDocTextStores* stores = document != nullptr ? document->GetTextStores() : nullptr;
    CTextStore* body = nullptr;
    return stores != nullptr && stores->GetStore(CDocTextStores::kBodyStoreId, body) ? body : nullptr;
}

int32_t CAbstractRangeAccess::MarkEndPickedOut() {
    CTextStore* body = BodyStore();
    if (body == nullptr) return 0;
    const int32_t last = body->GetCount() - 1;
    // The range starts and ends at the last position. It makes the picked-out group non-empty, so
    // IsInRange stops accepting every position.
    return AddRange(last, last, CAbstractRangeTable::kPickedOut);
}

void CAbstractRangeAccess::FitHiddenRangesAfterLoad() {
    CAbstractRangeTable* table = Table(false);
    CTextStore* body = BodyStore();
    if (table == nullptr || body == nullptr) return;
    constexpr int16_t kHidden = CAbstractRangeTable::kHiddenBySelectList;
    const int32_t count = body->GetCount();
    for (int32_t index = 0; index < table->RangeCount(kHidden); ++index) {
        AbstractRange& range = table->GetGroup(kHidden)->ranges[static_cast<size_t>(index)];
        // A range that starts at the last position is dropped, and the walk ends there. The return
        // is needed because the removal changes the group, so range and index no longer denote the
        // same entry.
        if (range.start == count - 1) {
            static_cast<void>(table->RemoveRanges(kHidden, index));  // the group exists: cannot fail
            return;
        }
        // Only the start is kept; the end is found again from the loaded text.
        range.end = ParagraphEnd(range.start, count, *body, false);
    }
}

}  // namespace vlk
