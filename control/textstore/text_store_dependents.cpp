// The change notices of a store: every change of a store that belongs to the document's store
// table goes to that table's dependents (text_store_observer.h), in their fixed order.
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "control/textstore/text_store_observer.h"

namespace vlk {

// Null when the store has no document, no table, or a table that is not the document's; each
// notice below then does nothing, so such a store changes without disturbing positions kept for
// the document.
CDocTextStores* CTextStore::DocumentTable() const {
    return document_ != nullptr && table_ != nullptr && table_->IsDocumentTable() ? table_ : nullptr;
}

void CTextStore::NotifyInserted(int32_t pos, int32_t n) {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents([&](ITextStoreObserver& dependent) { dependent.OnStoreTextInserted(*this, pos, n); });
    }
}

void CTextStore::NotifyDeleted(int32_t pos, int32_t n) {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents([&](ITextStoreObserver& dependent) { dependent.OnStoreTextDeleted(*this, pos, n); });
    }
}

// One notice carries both lengths: with pos 10, nOld 3 and nNew 5, the text that began at 13 now
// begins at 15.
void CTextStore::NotifyReplaced(int32_t pos, int32_t nOld, int32_t nNew) {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents(
            [&](ITextStoreObserver& dependent) { dependent.OnStoreTextReplaced(*this, pos, nOld, nNew); });
    }
}

void CTextStore::ResetDependents() {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents([&](ITextStoreObserver& dependent) { dependent.OnStoreCleared(*this); });
    }
}

// Position p of the other store is now offset + p here, so 5 becomes 45 when offset is 40.
void CTextStore::NotifyAppended(uint16_t otherId, int32_t offset) {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents([&](ITextStoreObserver& dependent) { dependent.OnStoreAppended(*this, otherId, offset); });
    }
}

// Kept apart from NotifyInserted so that a dependent restoring positions from its own journal
// records does not shift them a second time.
void CTextStore::NotifyInsertReplayed(int32_t pos, int32_t n) {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents([&](ITextStoreObserver& dependent) { dependent.OnStoreInsertReplayed(*this, pos, n); });
    }
}

void CTextStore::NotifyDeleteReplayed(int32_t pos, int32_t n) {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents([&](ITextStoreObserver& dependent) { dependent.OnStoreDeleteReplayed(*this, pos, n); });
    }
}

void CTextStore::NotifyOverwriteReplayed(int32_t pos, int32_t n) {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents([&](ITextStoreObserver& dependent) { dependent.OnStoreOverwriteReplayed(*this, pos, n); });
    }
}

// ReplayInsertion calls this once the doomed content has been read but before it journals and
// deletes, so dependents still find the elements in place, and a failed read leaves them untold.
void CTextStore::NotifyDeleting(int32_t pos, int32_t n) {
    if (CDocTextStores* table = DocumentTable()) {
        table->TellDependents([&](ITextStoreObserver& dependent) { dependent.OnStoreTextDeleting(*this, pos, n); });
    }
}

}  // namespace vlk
