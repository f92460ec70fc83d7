// The accessor base: resolving the store, and the answers of an accessor that has no items.
#include "control/textstore/text_accessor.h"

#include "control/textstore/text_position_table.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

bool CTextAccessor::Resolve() {
    // Held in a local first, so a failed lookup leaves store_ as it was. Until the first
    // successful call store_ is null, and the operations that need a store do nothing or return 0.
    CTextStore* store = model_.FindTextStore(area_);
    if (store == nullptr) return false;
    store_ = store;
    return true;
}

int32_t CTextAccessor::GetLength() { return store_ != nullptr ? store_->GetCount() : 0; }

// This and the stubs below ignore their arguments and leave the output parameters unwritten, so a
// caller must not read those after a 0.
int32_t CTextAccessor::GetAttrValueWithAttrs(int32_t, uint16_t, char16_t*, CTextAttrRecord*, int32_t, int32_t&) {
    return 0;
}
int32_t CTextAccessor::GetAttrValue(int32_t, uint16_t, char16_t*, int32_t, int32_t&) { return 0; }
int32_t CTextAccessor::SetAttrValueWithAttrs(int32_t, uint16_t, int32_t, const char16_t*, const CTextAttrRecord*,
                                             int32_t&) {
    return 0;
}
int32_t CTextAccessor::SetAttrValue(int32_t, uint16_t, int32_t, const char16_t*, int32_t&) { return 0; }
// Always 0 here, while CStoreTextAccessor answers 1 when its store has no block at the position.
int32_t CTextAccessor::RemoveAttrKey(int32_t, uint16_t, int32_t&) { return 0; }
int32_t CTextAccessor::DeleteAttrBlock(int32_t, int32_t&) { return 0; }
int32_t CTextAccessor::CopyAttrBlock(int32_t, int32_t, int32_t&, bool, bool) { return 0; }
// The 0 reads as "different", even for two equal positions.
int32_t CTextAccessor::SameAttrBlocks(int32_t, int32_t) { return 0; }
int32_t CTextAccessor::InsertMarkerField(int32_t, int32_t, int32_t&, bool) { return 0; }
int32_t CTextAccessor::FindMarkerField(int32_t, int32_t, int32_t, int32_t&) { return 0; }
int32_t CTextAccessor::DeleteMarkerField(int32_t, int32_t&) { return 0; }
int32_t CTextAccessor::GetCode32Header(int32_t, Code32Header&) { return 0; }
int32_t CTextAccessor::ReadCode32Payload(int32_t, int32_t, int32_t, char16_t*) { return 0; }
int32_t CTextAccessor::InsertCode32(int32_t, uint16_t, uint32_t, uint16_t, const char16_t*, int32_t, int32_t&) {
    return 0;
}
int32_t CTextAccessor::DeleteCode32(int32_t, int32_t&) { return 0; }
CTextFieldAccess* CTextAccessor::GetFieldAccess() { return nullptr; }
CTextStoreBinding* CTextAccessor::GetStoreBinding() { return nullptr; }

int32_t CTextAccessor::SetCurrentMark(int32_t pos) {
    CTextPositionTable* marks = model_.GetPositionTable(1);
    // Both are needed: the table holds the mark, and the store supplies the identifier under which
    // the place is recorded.
    if (marks == nullptr || store_ == nullptr) return 0;
    marks->SetCurrentMarkPlace(store_->GetId(), pos);
    return 1;
}

// Returns nothing, so a missing table or store silently leaves the marks where they are.
void CTextAccessor::GatherMarks(int32_t from, int32_t n, int32_t to) {
    CTextPositionTable* marks = model_.GetPositionTable(0);
    if (marks != nullptr && store_ != nullptr) marks->GatherRange(store_->GetId(), from, n, to);
}

}  // namespace vlk
