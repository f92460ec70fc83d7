/*
 * Keeps a document's text stores in two maps, one for document stores and one for temporary ones,
 * with kTempStoreBit in an identifier choosing between them. A new store is held by a pending
 * pointer until its map entry stands, so a failure on the way destroys it. CreateStore,
 * RecreateStore and StoreDestroyed journal the identifier, and ReplayStoreChange answers such a
 * record with the opposite act. The body and footnote identifiers may be entered with a null
 * store, which lookups treat as absent.
 */
#include "control/textstore/doc_text_stores.h"

#include <atomic>
#include <memory>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/textstore/field_item.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/text_store_generation.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kIdBytes = 2;

// Stores that left a table, in any document; stores live on the interface thread, the count is
// atomic only so that a stray one elsewhere cannot tear it.
std::atomic<uint64_t> textStoreRemovals{0};

// A store that is not (yet) entered in the table: destroyed without calling back into it.
struct DetachedDelete {
    void operator()(CTextStore* store) const {
        store->SetDocument(nullptr);
        delete store;
    }
};
using PendingStore = std::unique_ptr<CTextStore, DetachedDelete>;

// Running out of memory becomes a null result, so callers can treat it like a map entry that could
// not be made. Release the pointer after the entry is made, not before.
template <class Store>
PendingStore MakePending(CDocTextStores* table, CVireonControl* document, uint16_t id, bool documentBound) {
    try {
        PendingStore store(new Store(document, id, documentBound));
        store->SetTable(table);
        return store;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

uint64_t TextStoreRemovalCount() { return textStoreRemovals.load(std::memory_order_relaxed); }

void NoteTextStoreRemoval() { textStoreRemovals.fetch_add(1, std::memory_order_relaxed); }

CDocTextStores::CDocTextStores(CVireonControl* document) : document_(document) {
    // the store codes belong to this table alone
    if (CUndoJournal* journal = Journal()) static_cast<void>(journal->RegisterReplayHandler(kCodeStoreRemoved, kLastReplayedCode, *this));
}

CDocTextStores::~CDocTextStores() {
    DeleteAllStores();
    if (CUndoJournal* journal = Journal()) journal->UnregisterReplayHandler(*this);
}

CUndoJournal* CDocTextStores::Journal() const {
    return document_ != nullptr ? document_->GetUndoJournal() : nullptr;
}

// The identifier goes in low byte first, 0x0102 as 02 01, and ReplayStoreChange reads it back the
// same way.
void CDocTextStores::JournalStoreCode(uint32_t code, uint16_t id) {
    CUndoJournal* journal = Journal();
    if (journal == nullptr) return;
    uint8_t bytes[kIdBytes];
    plat::StoreLittle(bytes, id);
    // a failed write clears the journal, which is all the table can do
    static_cast<void>(journal->AddRecord(code, bytes, sizeof bytes));
}

// Leaves the map entry in place, so the caller must clear the map afterwards. No callback changes
// the maps meanwhile, which keeps the callers' index loops valid.
void CDocTextStores::DestroyDetached(CTextStore* store) {
    NoteTextStoreRemoval();
    DetachedDelete()(store);
}

// ---- creation ----

void CDocTextStores::CreateBodyStore() {
    CTextStore* present = nullptr;
    if (stores_.Lookup(kBodyStoreId, present) && present != nullptr) return;
    auto body = MakePending<CLazyTextStore>(this, document_, kBodyStoreId, true);
    if (body == nullptr || !stores_.SetOrAdd(kBodyStoreId, body.get())) throw plat::CMemoryException();
    // The footnote identifier is entered without a store; GetStore builds one on the first
    // request.
    if (!stores_.SetOrAdd(kFootnoteStoreId, nullptr)) {
        static_cast<void>(stores_.Remove(kBodyStoreId, present));  // rollback of the entry just added
        throw plat::CMemoryException();
    }
    // The map takes over once both entries stand; until then a throw destroys the store.
    body.release();
}

bool CDocTextStores::CreateStore(int32_t kind, uint16_t& id, CTextStore*& store) {
    if (kind == kTempStoreKind) return MakeTempStore(false, id, store);
    const int32_t free = stores_.FindFreeId();
    if (stores_.GetCount() >= kMaxDocumentStores || free < 0 || static_cast<uint32_t>(free) >= kMaxDocumentStores) {
        return false;
    }
    const auto newId = static_cast<uint16_t>(free);
    auto made = MakePending<CTextStore>(this, document_, newId, true);
    if (made == nullptr || !stores_.AddWithId(newId, made.get())) return false;
    // Journaled after the entry is made, so a failed creation leaves no record to replay.
    JournalStoreCode(kCodeStoreCreated, newId);
    id = newId;
    store = made.release();
    return true;
}

bool CDocTextStores::CreateTempStore(int32_t kind, uint16_t& id, CTextStore*& store) {
    return kind == kTempStoreKind && MakeTempStore(true, id, store);
}

bool CDocTextStores::MakeTempStore(bool pieceTable, uint16_t& id, CTextStore*& store) {
    const int32_t free = tempStores_.FindFreeId();
    if (tempStores_.GetCount() >= kMaxTempStores || free < 0 || static_cast<uint32_t>(free) >= kMaxTempStores) {
        return false;
    }
    // The map key is the free number without the bit, while the store and its callers see it with
    // the bit: key 3 becomes kTempStoreBit + 3. Temporary stores get no creation record.
    const auto newId = static_cast<uint16_t>(free + kTempStoreBit);
    auto made = pieceTable ? MakePending<CLazyTextStore>(this, document_, newId, false)
                           : MakePending<CTextStore>(this, document_, newId, false);
    if (made == nullptr || !tempStores_.AddWithId(static_cast<uint16_t>(free), made.get())) return false;
    id = newId;
    store = made.release();
    return true;
}

// Brings a store back under its old identifier, because the journal's records name stores by it.
// An entry with a null store may be filled, hence SetOrAdd. The creation is journaled in turn, so
// the replay can itself be reversed.
bool CDocTextStores::RecreateStore(uint16_t id, CTextStore*& store) {
    if ((id & kTempStoreBit) != 0 || id == kNoStoreId) return false;
    CTextStore* present = nullptr;
    if (stores_.Lookup(id, present) && present != nullptr) return false;
    auto made = id == kBodyStoreId ? MakePending<CLazyTextStore>(this, document_, id, true)
                                   : MakePending<CTextStore>(this, document_, id, true);
    if (made == nullptr || !stores_.SetOrAdd(id, made.get())) return false;
    JournalStoreCode(kCodeStoreCreated, id);
    store = made.release();
    return true;
}

bool CDocTextStores::MakeFootnoteStore(CTextStore*& store) {
    // Made without its document, so that building its opening field is neither journaled
    // nor reported; the document comes once the store is entered.
    auto notes = MakePending<CTextStore>(this, nullptr, kFootnoteStoreId, true);
    if (notes == nullptr) return false;
    CFieldItem field(notes.get());
    const char16_t data = CTextStore::kEndOfText;
    static constexpr char16_t kNoteParam[] = u"Note";
    int32_t length = 0;
    int32_t delta = 0;
    // The steps run in order and stop at the first failure: the field around the end mark, its
    // four-unit parameter, then the map entry. The pending pointer still owns the store, so the
    // early return destroys it.
    if (field.Create(0, kFootnoteFieldKind, kFootnoteFieldFlags, 0, 1, &data, nullptr, length) == 0 ||
        field.SetParam(0, 1, 4, kNoteParam, nullptr, delta) == 0 || !stores_.SetOrAdd(kFootnoteStoreId, notes.get())) {
        return false;
    }
    notes->SetDocument(document_);
    store = notes.release();
    return true;
}

// ---- lookup ----

bool CDocTextStores::FindStore(uint16_t id, CTextStore*& store) const {
    CTextStore* found = nullptr;
    const CIdMap<CTextStore>& map = (id & kTempStoreBit) ? tempStores_ : stores_;
    // A null entry counts as not found, and the caller's pointer is then left as it was.
    if (!map.Lookup(KeyOf(id), found) || found == nullptr) return false;
    store = found;
    return true;
}

bool CDocTextStores::GetStore(uint16_t id, CTextStore*& store) {
    if (FindStore(id, store)) return true;
    return id == kFootnoteStoreId && MakeFootnoteStore(store);
}

CTextStore* CDocTextStores::FirstStore(Iterator& iterator) const {
    iterator = Iterator();
    return NextStore(iterator);
}

// Phase 1 walks the document stores, phase 2 the temporary ones. The index moves on before a store
// is returned, so the next call resumes behind it; null entries are passed over.
CTextStore* CDocTextStores::NextStore(Iterator& iterator) const {
    if (iterator.phase == 1) {
        while (iterator.index < stores_.GetCount()) {
            if (CTextStore* store = stores_.GetObjectAt(iterator.index++)) return store;
        }
        iterator = {2, 0};
    }
    while (iterator.phase == 2 && iterator.index < tempStores_.GetCount()) {
        if (CTextStore* store = tempStores_.GetObjectAt(iterator.index++)) return store;
    }
    return nullptr;
}

// ---- removal ----

bool CDocTextStores::DeleteStore(uint16_t id) {
    CTextStore* store = nullptr;
    if (id == kBodyStoreId || id == kNoStoreId || !FindStore(id, store)) return false;
    DestroyStore(store);
    return true;
}

void CDocTextStores::DestroyStore(CTextStore* store) {
    // A store of the document's own table calls back from its destructor; any other leaves
    // its entry here first.
    if (store->GetDocument() == nullptr || !IsDocumentTable()) ForgetEntry(store->GetId());
    delete store;
}

// Body and footnote keep their entries with a null store, the state in which CreateBodyStore
// leaves the footnote identifier; other entries are removed.
void CDocTextStores::ForgetEntry(uint16_t id) {
    NoteTextStoreRemoval();
    CTextStore* removed = nullptr;
    if ((id & kTempStoreBit) != 0) {
        static_cast<void>(tempStores_.Remove(KeyOf(id), removed));  // forgetting an entry that may already be gone
    } else if (id == kBodyStoreId || id == kFootnoteStoreId) {
        static_cast<void>(stores_.SetOrAdd(id, nullptr));  // the identifier is present: replacing does not allocate
    } else {
        static_cast<void>(stores_.Remove(id, removed));  // forgetting an entry that may already be gone
    }
}

void CDocTextStores::StoreDestroyed(CTextStore& store) {
    const uint16_t id = store.GetId();
    CTextStore* entered = nullptr;
    // The pointers are compared as well, so that a store not entered here cannot take down another
    // store's entry.
    if (!MapOf(id).Lookup(KeyOf(id), entered) || entered != &store) return;
    // The text goes before the removal code because replay starts from the newest record: the code
    // is met first and RecreateStore brings the store back, then the text changes can find it by
    // identifier. Temporary stores are left out, as RecreateStore refuses them.
    if ((id & kTempStoreBit) == 0 && Journal() != nullptr) {
        // a store always holds its end mark, which stays
        static_cast<void>(store.DeleteChars(0, store.GetCount() - 1));
        JournalStoreCode(kCodeStoreRemoved, id);
    }
    ForgetEntry(id);
}

// Looks up with FindStore, so a footnote store not yet built makes this fail instead of being
// created.
bool CDocTextStores::AppendStoreById(uint16_t targetId, uint16_t sourceId) {
    CTextStore* target = nullptr;
    CTextStore* source = nullptr;
    return FindStore(targetId, target) && FindStore(sourceId, source) && target->AppendStore(*source);
}

// The body object survives a successful reset, so pointers to it stay valid, while the other
// stores are destroyed. Both maps are empty when the body is entered again; if that fails, no map
// owns it and it is destroyed here.
bool CDocTextStores::ResetStores() {
    CTextStore* body = nullptr;
    if (!stores_.Lookup(kBodyStoreId, body) || body == nullptr) return false;
    for (CIdMap<CTextStore>* map : {&stores_, &tempStores_}) {
        for (uint32_t index = 0; index < map->GetCount(); ++index) {
            CTextStore* store = map->GetObjectAt(index);
            if (store != nullptr && store != body) DestroyDetached(store);
        }
        map->Clear();
    }
    body->Clear();
    if (!stores_.AddWithId(kBodyStoreId, body) || !stores_.AddWithId(kFootnoteStoreId, nullptr)) {
        stores_.Clear();
        DestroyDetached(body);
        return false;
    }
    return true;
}

void CDocTextStores::DeleteAllStores() {
    for (CIdMap<CTextStore>* map : {&stores_, &tempStores_}) {
        for (uint32_t index = 0; index < map->GetCount(); ++index) {
            if (CTextStore* store = map->GetObjectAt(index)) DestroyDetached(store);
        }
        map->Clear();
    }
}

// ---- replay ----

bool CDocTextStores::ReplayStoreChange(CUndoJournal& journal, uint32_t code) {
    if (code < kCodeStoreRemoved || code > kLastReplayedCode) return false;
    if (code == kCodeStoreRemoved || code == kCodeStoreCreated) {
        uint8_t bytes[kIdBytes];
        if (journal.PopRecordData(bytes, sizeof bytes) != sizeof bytes) return false;
        const auto id = plat::LoadLittle<uint16_t>(bytes);
        CTextStore* store = nullptr;
        // Both paths journal what they do, which supplies the records for replaying in the other
        // direction.
        return code == kCodeStoreRemoved ? RecreateStore(id, store) : DeleteStore(id);
    }
    uint8_t bytes[CTextStore::ChangeHeader::kSize];
    if (journal.PopRecordData(bytes, sizeof bytes) != sizeof bytes) return false;
    const CTextStore::ChangeHeader header = CTextStore::ChangeHeader::Decode(bytes);
    CTextStore* store = nullptr;
    // GetStore rather than FindStore, because the change may belong to a footnote store whose
    // entry is null; that store is then built before the change is applied.
    return GetStore(header.storeId, store) && store->ReplayChange(journal, code, header);
}

}  // namespace vlk
