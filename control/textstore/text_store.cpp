/*
 * Holds one text as two parallel arrays, a code unit and an attribute record per element, closed
 * by an end-of-text element that count_ includes. The arrays lie in plain memory until they would
 * pass a limit or cannot be allocated; then the text moves to record arrays, and its reads go
 * mostly through a shared cache. An edit clamps its range, secures room, writes the journal,
 * changes the storage with the Raw methods, then marks the store modified. The Raw methods neither
 * journal nor notify, so their callers must do both where it is needed.
 */
#include "control/textstore/text_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "control/textstore/doc_text_stores.h"
#include "control/textstore/shared_access_cache.h"
#include "platform/util/interned_record_array.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

// The shared end-of-text element of every empty memory store; never written.
char16_t g_sharedEndUnit[1] = {CTextStore::kEndOfText};
CTextAttrRecord g_sharedEndRecord[1] = {CTextAttrRecord::Blank()};


// Blank records for inserting and overwriting in chunks.
const CTextAttrRecord* BlankChunk() {
    // The array is static inside the lambda, so the returned pointer stays valid, and it is filled
    // once, on the first call. Its length of kChunk is the most a caller may read from it.
    static const auto* chunk = [] {
        static CTextAttrRecord records[CTextStore::kChunk];
        FillDefaultAttrs(records, CTextStore::kChunk);
        return records;
    }();
    return chunk;
}

// Answers null instead of throwing when memory runs out, so callers can fail with the old arrays
// still in place. The code units come uninitialised and must be filled before they are read.
template <class T>
[[nodiscard]] T* NewArray(int32_t n) {
    return new (std::nothrow) T[static_cast<size_t>(n)];
}

}  // namespace

// ---- construction ----

CTextStore::CTextStore(CVireonControl* document, uint16_t id, bool documentBound)
    : document_(document),
      id_(id),
      storeFlags_(documentBound ? kDocumentBound : 0),
      units_(g_sharedEndUnit),
      records_(g_sharedEndRecord) {
    // The cache is a single shared instance; creating the store with the body id turns it on, and
    // stores with other ids leave it as it is.
    if (id == CDocTextStores::kBodyStoreId) CSharedAccessCache::Instance().Enable();
}

CTextStore::~CTextStore() {
    if (document_ != nullptr) {
        // The dependents are reset and the document's table is told while the storage still
        // exists; it is freed last. A store without a document skips both steps.
        ResetDependents();
        if (CDocTextStores* stores = DocumentTable()) stores->StoreDestroyed(*this);
    }
    FreeStorage();
}

bool CTextStore::IsSharedEnd() const {
    return units_ == g_sharedEndUnit;
}

void CTextStore::FreeMemoryArrays() {
    // The shared end arrays are static and must never reach delete[]. The test looks at units_
    // alone, which is enough because units_ and records_ are set together wherever they change.
    if (!IsSharedEnd()) {
        delete[] units_;
        delete[] records_;
    }
    units_ = g_sharedEndUnit;
    records_ = g_sharedEndRecord;
}

void CTextStore::FreeStorage() {
    if (IsHugeStorage()) {
        // The cache is handed raw pointers to these arrays by CacheSource, so its entries for this
        // store are dropped before the arrays are destroyed.
        InvalidateAccessCache();
        unitArray_.reset();
        recordArray_.reset();
    }
    FreeMemoryArrays();
}

// ---- state ----

CUndoJournal* CTextStore::DocumentJournal() const {
    return document_ != nullptr ? document_->GetUndoJournal() : nullptr;
}

void CTextStore::MarkModified() {
    storeFlags_ |= kModified;
    // A store that is not bound to the document keeps the change in its own flag and leaves the
    // document's state alone.
    if (IsDocumentBound() && document_ != nullptr) document_->SetModified();
}

void CTextStore::SetModifiedState(bool modified) {
    if (modified) {
        storeFlags_ |= kModified;
    } else {
        ClearModified();
    }
}

void CTextStore::InvalidateAccessCache() {
    ++changes_;
    CSharedAccessCache::Instance().Invalidate(this);
}

void CTextStore::Clear() {
    // Deletes everything before the end-of-text element with the raw operation, so nothing is
    // journaled. The dependents get a reset instead of a deletion notice, and the store ends up
    // unmodified.
    if (count_ > 1) RawDelete(0, count_ - 1);
    InvalidateAccessCache();
    ResetDependents();
    ClearModified();
}

// ---- storage mode and capacity ----

bool CTextStore::SetStorageMode(bool huge) {
    if (huge == IsHugeStorage()) return true;
    return huge ? SwitchToHuge() : SwitchToMemory();
}

// Both record arrays are filled completely before the memory arrays are freed, so each failing
// return leaves the text as it was. Afterwards units_ and records_ point at the shared end
// element, and capacity_ is 0 because no memory array is left.
bool CTextStore::SwitchToHuge() {
    std::unique_ptr<plat::RecordArray> units;
    std::unique_ptr<plat::InternedRecordArray> records;
    try {
        units = std::make_unique<plat::RecordArray>(kUnitBytes);
        records = std::make_unique<plat::InternedRecordArray>(CTextAttrRecord::kSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto count = static_cast<uint32_t>(count_);
    if (units->Insert(0, units_, count) != count || records->Insert(0, records_, count) != count) return false;
    FreeMemoryArrays();
    unitArray_ = std::move(units);
    recordArray_ = std::move(records);
    storeFlags_ |= kHugeStorage;
    capacity_ = 0;
    InvalidateAccessCache();
    return true;
}

bool CTextStore::SwitchToMemory() {
    if (count_ > kMemoryReturnLimit) return false;
    // A text of only the end-of-text element needs no copy: units_ and records_ have pointed at
    // the shared element since the move to huge storage. Longer texts are read into new arrays
    // first, and a short read returns with the record arrays still in use.
    if (count_ > 1) {
        std::unique_ptr<char16_t[]> units(NewArray<char16_t>(count_));
        std::unique_ptr<CTextAttrRecord[]> records(NewArray<CTextAttrRecord>(count_));
        const auto count = static_cast<uint32_t>(count_);
        if (units == nullptr || records == nullptr || unitArray_->Read(0, units.get(), count) != count ||
            recordArray_->Read(0, records.get(), count) != count) {
            return false;
        }
        units_ = units.release();
        records_ = records.release();
    }
    InvalidateAccessCache();
    unitArray_.reset();
    recordArray_.reset();
    storeFlags_ &= static_cast<uint16_t>(~kHugeStorage);
    capacity_ = count_;
    return true;
}

bool CTextStore::EnsureCapacity(int32_t pos, int32_t n) {
    // New units always go before the end-of-text element, so its index is the last valid position.
    // With four units count_ is 5 and pos may be 0 to 4, where 4 appends.
    if (pos < 0 || pos >= count_ || n <= 0) return false;
    // A count past the limit fails before anything changes.
    if (static_cast<int64_t>(count_) + n > kMaxCount) return false;
    if (IsHugeStorage()) return true;
    const int32_t needed = count_ + n;
    if (needed <= capacity_) return true;
    if (needed > kMemoryGrowLimit) return SetStorageMode(true);
    // A failed memory allocation is not final: the text is then tried in huge storage, and only if
    // that fails too does the insertion fail.
    return GrowMemory(needed) || SetStorageMode(true);
}

bool CTextStore::GrowMemory(int32_t needed) {
    // Starts from at least 1, since doubling 0 would never end. From capacity 5, a need of 12
    // gives 10, then 20. Doubling keeps a run of small insertions from copying the whole text each
    // time.
    int32_t capacity = std::max(capacity_, 1);
    while (capacity < needed) capacity *= 2;
    std::unique_ptr<char16_t[]> units(NewArray<char16_t>(capacity));
    std::unique_ptr<CTextAttrRecord[]> records(NewArray<CTextAttrRecord>(capacity));
    if (units == nullptr || records == nullptr) return false;
    std::copy_n(units_, count_, units.get());
    std::copy_n(records_, count_, records.get());
    FreeMemoryArrays();
    units_ = units.release();
    records_ = records.release();
    capacity_ = capacity;
    return true;
}

void CTextStore::ShrinkAfterDelete() {
    if (IsHugeStorage()) {
        // A text that cannot move back into memory stays in huge storage, which holds it as well.
        static_cast<void>(SetStorageMode(false));
        return;
    }
    // Reallocates only when less than half of the array is used: with capacity 16, a count of 8
    // stays and 7 moves to arrays of exactly 7. If the allocation fails, the larger arrays simply
    // remain.
    if (count_ >= capacity_ / 2 || count_ == 1) return;
    std::unique_ptr<char16_t[]> units(NewArray<char16_t>(count_));
    std::unique_ptr<CTextAttrRecord[]> records(NewArray<CTextAttrRecord>(count_));
    if (units == nullptr || records == nullptr) return;
    std::copy_n(units_, count_, units.get());
    std::copy_n(records_, count_, records.get());
    FreeMemoryArrays();
    units_ = units.release();
    records_ = records.release();
    capacity_ = count_;
}

// ---- clamps ----

bool CTextStore::ClampRead(int32_t pos, int32_t& n) {
    if (pos < 0 || pos >= count_ || n <= 0) return false;
    // A read may include the end-of-text element. With count_ 6, pos 3 and n 10, a read is cut to
    // 3 elements, while ClampDelete cuts the same request to 2.
    n = std::min(n, count_ - pos);
    return true;
}

bool CTextStore::IsValidIndex(int32_t index) {
    return index >= 0 && index < count_;
}

bool CTextStore::ClampDelete(int32_t pos, int32_t& n) {
    if (pos < 0 || pos >= count_ || n <= 0) return false;
    // The extra 1 keeps the end-of-text element out of the range, so no deletion or overwrite that
    // is clamped here can reach it. At the end position itself n becomes 0 and the call is
    // refused.
    n = std::min(n, count_ - pos - 1);
    return n > 0;
}

bool CTextStore::ClampOverwrite(int32_t pos, int32_t& n) {
    return CTextStore::ClampDelete(pos, n);
}

bool CTextStore::PrepareReplace(int32_t pos, int32_t& nOld, int32_t nNew) {
    // nOld is clamped first so that the growth is measured against what is really there. With
    // count_ 5, pos 2 and nOld 9, nOld becomes 2, and nNew 3 needs room for one element. An nOld
    // of 0 is refused, so a plain insertion has to use InsertChars or InsertCharsWithAttrs.
    if (!ClampDelete(pos, nOld)) return false;
    return nNew - nOld < 1 || EnsureCapacity(pos, nNew - nOld);
}

// ---- raw operations ----

bool CTextStore::RawInsert(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records) {
    if (n <= 0 || pos < 0 || pos > count_ - 1 || units == nullptr) return false;
    if (IsHugeStorage()) {
        if (!InsertIntoArrays(pos, n, units, records)) return false;
    } else {
        if (static_cast<int64_t>(count_) + n > capacity_) return false;
        // The tail overlaps its new place, so it is copied from its last element backwards. With
        // count_ 4, pos 1 and n 2, elements 1 to 3 move to 3 to 5, and the end-of-text element
        // stays last.
        std::copy_backward(units_ + pos, units_ + count_, units_ + count_ + n);
        std::copy_backward(records_ + pos, records_ + count_, records_ + count_ + n);
        std::copy_n(units, n, units_ + pos);
        if (records != nullptr) {
            std::copy_n(records, n, records_ + pos);
        } else {
            FillDefaultAttrs(records_ + pos, n);
        }
    }
    count_ += n;
    ++changes_;
    return true;
}

bool CTextStore::InsertIntoArrays(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records) {
    if (!IsHugeStorage() || n <= 0 || pos < 0) return false;
    const auto at = static_cast<uint32_t>(pos);
    const auto count = static_cast<uint32_t>(n);
    if (unitArray_->Insert(at, units, count) != count) return false;
    const uint32_t recorded = records != nullptr ? recordArray_->Insert(at, records, count)
                                                 : recordArray_->InsertCopies(at, &CTextAttrRecord::Blank(), count);
    // Units and records must stay the same length, as an index addresses both. When the records
    // are not all taken, the units just inserted are removed again.
    if (recorded != count) {
        unitArray_->Delete(at, count);
        return false;
    }
    ++changes_;
    CSharedAccessCache::Instance().OnRawInsert(this, pos, n, units, records);
    return true;
}

void CTextStore::RawDelete(int32_t pos, int32_t n) {
    if (n <= 0 || pos < 0 || pos + n > count_) return;
    if (IsHugeStorage()) {
        RemoveFromArrays(pos, n);
    } else {
        // Here the tail moves down, so a forward copy is right for the overlap. It carries the
        // end-of-text element along, and capacity_ stays as it is until ShrinkAfterDelete.
        std::copy(units_ + pos + n, units_ + count_, units_ + pos);
        std::copy(records_ + pos + n, records_ + count_, records_ + pos);
    }
    count_ -= n;
    ++changes_;
}

void CTextStore::RemoveFromArrays(int32_t pos, int32_t n) {
    if (!IsHugeStorage() || n <= 0 || pos < 0) return;
    unitArray_->Delete(static_cast<uint32_t>(pos), static_cast<uint32_t>(n));
    recordArray_->Delete(static_cast<uint32_t>(pos), static_cast<uint32_t>(n));
    ++changes_;
    CSharedAccessCache::Instance().OnRawDelete(this, pos, n);
}

bool CTextStore::RawOverwrite(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records) {
    // An empty range counts as written. Replace relies on this when nNew is 0 and records are
    // given: it arrives here with n 0 and must not report a failure.
    if (n <= 0 || pos < 0 || pos + n > count_) return true;
    ++changes_;
    if (IsHugeStorage()) {
        const auto at = static_cast<uint32_t>(pos);
        const auto count = static_cast<uint32_t>(n);
        if (units != nullptr) unitArray_->Overwrite(at, units, count);
        const bool written = records == nullptr || recordArray_->Overwrite(at, records, count) == count;
        CSharedAccessCache::Instance().OnRawOverwrite(this, pos, n, units, records);
        return written;
    }
    if (units != nullptr) std::copy_n(units, n, units_ + pos);
    if (records != nullptr) std::copy_n(records, n, records_ + pos);
    return true;
}

bool CTextStore::RawOverwriteBlank(int32_t pos, int32_t n, const char16_t* units) {
    // Units advance with done, while each chunk takes its records from the start of the same blank
    // array. A refused chunk stops the loop and leaves the earlier chunks written.
    for (int32_t done = 0; done < n;) {
        const int32_t chunk = std::min(kChunk, n - done);
        if (!RawOverwrite(pos + done, chunk, units + done, BlankChunk())) return false;
        done += chunk;
    }
    return true;
}

// ---- reading ----

CSharedAccessCache::Source CTextStore::CacheSource() const {
    return {this, unitArray_.get(), recordArray_.get()};
}

int32_t CTextStore::ReadArrays(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records) const {
    if (!IsHugeStorage() || pos < 0 || n <= 0) return 0;
    const auto at = static_cast<uint32_t>(pos);
    const auto count = static_cast<uint32_t>(n);
    uint32_t got = count;
    // The two arrays may deliver different amounts; the smaller one is returned, so the caller
    // counts only elements for which everything it asked for was read.
    if (units != nullptr) got = std::min(got, unitArray_->Read(at, units, count));
    if (records != nullptr) got = std::min(got, recordArray_->Read(at, records, count));
    return static_cast<int32_t>(got);
}

int32_t CTextStore::FetchCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records,
                                       bool force) {
    return ReadArrays(pos, n, units, records);
}

int32_t CTextStore::FetchChars(int32_t pos, int32_t n, char16_t* units, bool force) {
    return ReadArrays(pos, n, units, nullptr);
}

int32_t CTextStore::FetchAttrs(int32_t pos, int32_t n, CTextAttrRecord* records, bool force) {
    return ReadArrays(pos, n, nullptr, records);
}

bool CTextStore::ReadOne(int32_t index, char16_t* unit, CTextAttrRecord* record) {
    if (!IsValidIndex(index)) return false;
    // Relaxed order is enough for a bare counter, as no other data is published through it.
    elementsRead_.fetch_add(1, std::memory_order_relaxed);
    if (!IsHugeStorage()) {
        if (unit != nullptr) *unit = units_[index];
        if (record != nullptr) *record = records_[index];
        return true;
    }
    if (CSharedAccessCache::Instance().LookupOne(CacheSource(), index, unit, record) >= 0) return true;
    return ReadArrays(index, 1, unit, record) == 1;
}

int32_t CTextStore::ReadRun(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records) {
    if ((units == nullptr && records == nullptr) || !ClampRead(pos, n)) return 0;
    elementsRead_.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
    if (!IsHugeStorage()) {
        if (units != nullptr) std::copy_n(units_ + pos, n, units);
        if (records != nullptr) std::copy_n(records_ + pos, n, records);
        return n;
    }
    int32_t cached = 0;
    // the rest is read from the storage below
    static_cast<void>(CSharedAccessCache::Instance().LookupRun(CacheSource(), pos, n, units, records, cached));
    if (cached == n) return n;
    // The cache may deliver only the first part of the run. With n 10 and cached 4, the remaining
    // 6 are read from pos + 4 into the buffers at offset 4, and a null buffer stays null instead
    // of being offset.
    char16_t* restUnits = units != nullptr ? units + cached : nullptr;
    CTextAttrRecord* restRecords = records != nullptr ? records + cached : nullptr;
    const int32_t rest = n - cached;
    int32_t fetched = 0;
    if (restUnits != nullptr && restRecords != nullptr) {
        fetched = FetchCharsAndAttrs(pos + cached, rest, restUnits, restRecords, true);
    } else if (restUnits != nullptr) {
        fetched = FetchChars(pos + cached, rest, restUnits, true);
    } else {
        fetched = FetchAttrs(pos + cached, rest, restRecords, true);
    }
    // A negative answer from the fetch counts as nothing read, so the result never falls below the
    // part that the cache delivered.
    return cached + std::max(fetched, 0);
}

char16_t CTextStore::GetChar(int32_t index) {
    char16_t unit = 0;
    return ReadOne(index, &unit, nullptr) ? unit : 0;
}

bool CTextStore::GetCharAttr(int32_t index, CTextAttrRecord& record) {
    if (ReadOne(index, nullptr, &record)) return true;
    // On failure the caller still gets a usable record, the blank one, and can tell the case by
    // the result.
    record = CTextAttrRecord::Blank();
    return false;
}

bool CTextStore::GetCharAndAttr(int32_t index, char16_t& unit, CTextAttrRecord& record) {
    return ReadOne(index, &unit, &record);
}

int32_t CTextStore::GetChars(int32_t pos, int32_t n, char16_t* units) {
    return ReadRun(pos, n, units, nullptr);
}

int32_t CTextStore::GetCharAttrs(int32_t pos, int32_t n, CTextAttrRecord* records) {
    return ReadRun(pos, n, nullptr, records);
}

int32_t CTextStore::GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records) {
    if (units == nullptr || records == nullptr) return 0;
    return ReadRun(pos, n, units, records);
}

int32_t CTextStore::ReadUnitsInBulk(int32_t pos, int32_t n, char16_t* units) {
    if (units == nullptr || !ClampRead(pos, n)) return 0;
    elementsRead_.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
    if (!IsHugeStorage()) {
        std::copy_n(units_ + pos, n, units);
        return n;
    }
    // Goes to the arrays without asking the cache, unlike ReadRun.
    return ReadArrays(pos, n, units, nullptr);
}

int32_t CTextStore::ReadRecordRuns(int32_t pos, int32_t n, const RecordRunFn& emitRun) {
    if (!ClampRead(pos, n)) return 0;
    elementsRead_.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
    if (!IsHugeStorage()) {
        // Neighbouring equal records are handed over as one run: records A, A, B give (A, 2) and
        // (B, 1). The comparison stops at pos + n, so a run that goes on beyond the range is cut
        // there.
        for (int32_t at = pos; at < pos + n;) {
            int32_t next = at + 1;
            while (next < pos + n && records_[next] == records_[at]) ++next;
            emitRun(records_[at], next - at);
            at = next;
        }
        return n;
    }
    // Equal records share their number in the record array, so its runs of numbers are the runs.
    CTextAttrRecord record;
    return static_cast<int32_t>(recordArray_->ReadRuns(static_cast<uint32_t>(pos), static_cast<uint32_t>(n),
                                                       [&](const uint8_t* bytes, uint32_t count) {
                                                           // The same local record is filled again for each
                                                           // run, so emitRun must copy whatever it wants to
                                                           // keep after it returns.
                                                           std::memcpy(&record, bytes, sizeof record);
                                                           emitRun(record, static_cast<int32_t>(count));
                                                       }));
}

// ---- changing ----

int32_t CTextStore::InsertCharsWithAttrs(int32_t pos, int32_t n, const char16_t* units,
                                         const CTextAttrRecord* records) {
    // Room is secured before the raw insertion, which does not grow memory arrays itself. The
    // journal and the dependents hear of the insertion only once it has succeeded, so a result of
    // 0 means that neither was told. Null records give blank ones.
    if (units == nullptr || !EnsureCapacity(pos, n) || !RawInsert(pos, n, units, records)) return 0;
    JournalInsert(pos, n);
    OnInserted(pos, n);
    return n;
}

int32_t CTextStore::InsertChars(int32_t pos, int32_t n, const char16_t* units) {
    return InsertCharsWithAttrs(pos, n, units, nullptr);
}

int32_t CTextStore::DeleteChars(int32_t pos, int32_t n) {
    if (!ClampDelete(pos, n)) return 0;
    JournalEntry entry;
    // This step can refuse, so it comes before the dependents are told and while the old content
    // is still in place.
    if (!PrepareJournal(kChangeDelete, pos, n, entry)) return 0;
    // The abstract ranges journal what they remove before the text does, so that an undo
    // puts the text back first and the removed ranges then land on it.
    NotifyDeleting(pos, n);
    JournalChange(kChangeDelete, pos, n, entry);
    RawDelete(pos, n);
    OnDeleted(pos, n);
    return n;
}

int32_t CTextStore::Overwrite(ChangeKind kind, int32_t pos, int32_t n, const char16_t* units,
                              const CTextAttrRecord* records) {
    JournalEntry entry;
    // The clamp must run first, since it shortens n in place and the journal and the write have to
    // cover the same range.
    if (!ClampOverwrite(pos, n) || !PrepareJournal(kind, pos, n, entry)) return 0;
    JournalChange(kind, pos, n, entry);
    // A refused record leaves part of the range written; the journal holds the whole old range,
    // so an undo still restores it.
    const bool written = RawOverwrite(pos, n, units, records);
    OnOverwritten(pos, n);
    return written ? n : 0;
}

int32_t CTextStore::SetChars(int32_t pos, int32_t n, const char16_t* units) {
    return units == nullptr ? 0 : Overwrite(kChangeUnits, pos, n, units, nullptr);
}

int32_t CTextStore::SetCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records) {
    return units == nullptr || records == nullptr ? 0 : Overwrite(kChangeUnitsAndRecords, pos, n, units, records);
}

int32_t CTextStore::SetCharAttrs(int32_t pos, int32_t n, const CTextAttrRecord* records) {
    return records == nullptr ? 0 : Overwrite(kChangeRecords, pos, n, nullptr, records);
}

bool CTextStore::ReplaceChars(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                              const CTextAttrRecord* records, int32_t& diff) {
    return records != nullptr && Replace(pos, nOld, nNew, units, records, diff);
}

bool CTextStore::ReplaceCharsDefault(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units, int32_t& diff) {
    return Replace(pos, nOld, nNew, units, nullptr, diff);
}

bool CTextStore::Replace(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                         const CTextAttrRecord* records, int32_t& diff) {
    if (nNew < 0 || (nNew > 0 && units == nullptr) || !PrepareReplace(pos, nOld, nNew)) return false;
    // The growth goes in first: it is the one step that can fail, and failing before the
    // journal records are written leaves neither the text nor the journal changed. The old
    // content then lies `grown` elements further on.
    const int32_t grown = std::max(nNew - nOld, 0);
    if (grown > 0 && !RawInsert(pos, grown, units, records)) return false;
    JournalEntry removed;
    if (!PrepareJournal(kChangeDelete, pos, nOld, removed, nullptr, grown)) {
        // Takes the growth out again, so that a refused journal entry leaves the text as it was.
        // With grown 0 the call does nothing.
        RawDelete(pos, grown);
        return false;
    }
    JournalChange(kChangeDelete, pos, nOld, removed);
    JournalInsert(pos, nNew);
    const int32_t kept = std::min(nOld, nNew);
    // Replacing 2 units by 5 gives grown 3: the first three new units were inserted at pos, the
    // old two now lie at pos + 3, and the last two new units overwrite them there. When the text
    // does not grow, grown is 0 and the overwrite starts at pos.
    const int32_t overwriteAt = pos + grown;
    const char16_t* overwriteUnits = units + grown;
    // A refused record leaves part of the new text with other records; the length change is
    // still made and journaled whole, so an undo restores the old text, and the caller hears of
    // the failure.
    const bool written = records != nullptr
                             ? RawOverwrite(overwriteAt, nNew - grown, overwriteUnits, records + grown)
                             : RawOverwriteBlank(overwriteAt, nNew - grown, overwriteUnits);
    // Replacing 5 units by 2 overwrites the first two and removes the three left over from pos +
    // 2. This must follow the journal entry, which covers all five.
    if (nNew < nOld) RawDelete(pos + kept, nOld - nNew);
    OnReplaced(pos, nOld, nNew);
    diff = nNew - nOld;
    return written;
}

bool CTextStore::AppendStore(CTextStore& other) {
    // Appending a store to itself would read from the arrays that the insertion is moving.
    if (&other == this) return false;
    // The new units go before this text's end-of-text element, and the other's own is left out.
    // With counts 4 and 6, offset is 3, total is 5 and the new count is 9.
    const int32_t offset = count_ - 1;
    const int32_t total = other.count_ - 1;
    if (total > 0) {
        if (!other.IsHugeStorage()) {
            if (InsertCharsWithAttrs(offset, total, other.units_, other.records_) != total) return false;
        } else if (!AppendFromHuge(other, offset, total)) {
            return false;
        }
    }
    InvalidateAccessCache();
    // Also sent when the other text is empty, so that its dependents can still move over to this
    // store at offset.
    NotifyAppended(other.id_, offset);
    return true;
}

bool CTextStore::AppendFromHuge(CTextStore& other, int32_t offset, int32_t total) {
    char16_t units[kAppendChunk];
    CTextAttrRecord records[kAppendChunk];
    for (int32_t done = 0; done < total;) {
        const int32_t want = std::min(kAppendChunk, total - done);
        const int32_t got = other.GetCharsAndAttrs(done, want, units, records);
        if (got != want || InsertCharsWithAttrs(offset + done, got, units, records) != got) {
            // Uses the journaled deletion, because the chunks already inserted were journaled and
            // announced one by one. Everything appended so far is one block starting at offset.
            if (done > 0) static_cast<void>(DeleteChars(offset, done));  // rollback of the units just appended
            return false;
        }
        done += got;
    }
    return true;
}

// ---- after a change ----

void CTextStore::OnInserted(int32_t pos, int32_t n) {
    MarkModified();
    NotifyInserted(pos, n);
}

void CTextStore::OnInsertReplayed(int32_t pos, int32_t n, bool modified) {
    // A replay takes over the modified state it is given instead of marking a new change, so an
    // undo can bring the store back to unmodified.
    SetModifiedState(modified);
    NotifyInsertReplayed(pos, n);
}

void CTextStore::OnDeleted(int32_t pos, int32_t n) {
    MarkModified();
    NotifyDeleted(pos, n);
    // Comes after the notice, since it may move the text to other arrays or back into memory.
    ShrinkAfterDelete();
}

void CTextStore::OnDeleteReplayed(int32_t pos, int32_t n, bool modified) {
    SetModifiedState(modified);
    NotifyDeleteReplayed(pos, n);
    ShrinkAfterDelete();
}

void CTextStore::OnOverwritten(int32_t pos, int32_t n) {
    MarkModified();
}

void CTextStore::OnOverwriteReplayed(int32_t pos, int32_t n, bool modified) {
    SetModifiedState(modified);
    NotifyOverwriteReplayed(pos, n);
}

void CTextStore::OnReplaced(int32_t pos, int32_t nOld, int32_t nNew) {
    MarkModified();
    // The dependents hear of one replacement, not of a deletion and an insertion, so they can keep
    // ranges that cover the replaced part.
    NotifyReplaced(pos, nOld, nNew);
    if (nNew < nOld) ShrinkAfterDelete();
}

}  // namespace vlk
