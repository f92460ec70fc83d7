/*
 * Moves code units and their attribute records between a text store and two fixed 32-entry
 * buffers. The reader serves its peeks from a window that it refills from the cursor when too few
 * entries are left; peeking does not move the cursor, so callers step on with Skip or Seek. The
 * writer gathers entries and inserts them at position_ when the buffer cannot take more, when the
 * cursor moves elsewhere, or before it reads from or deletes in the store. Its logical position is
 * position_ plus pending_, and a caller that is done must Flush or Detach, or the last entries do
 * not reach the store.
 */
#include "control/records/text_unit_cursors.h"

#include <algorithm>

#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

bool CTextUnitReader::Attach(CTextStore* store, int32_t position) {
    store_ = store;
    window_.Restart(position);
    return store_ != nullptr;
}

void CTextUnitReader::Fill() {
    window_.Drop();
    const int32_t start = window_.Start();
    int32_t fill = store_ != nullptr ? store_->GetChars(start, kWindowSize, units_.data()) : 0;
    // The record count replaces the unit count, so the window claims only entries for which both
    // arrays were read.
    if (fill != 0) fill = store_->GetCharAttrs(start, fill, records_.data());
    window_.Filled(fill);
    if (fill == 0) throw plat::CMemoryException();
}

const char16_t* CTextUnitReader::PeekUnit() {
    if (Available() < 1) Fill();
    return &units_[window_.Index()];
}

const CTextAttrRecord* CTextUnitReader::PeekRecord() {
    if (Available() < 1) Fill();
    return &records_[window_.Index()];
}

uint32_t CTextUnitReader::PeekUnits(std::span<char16_t> out) {
    const auto wanted = static_cast<int32_t>(std::min<size_t>(out.size(), INT32_MAX));
    // A request above 32 asks only for a full window here. For 40 units the window gives up to 32
    // and the remainder is read straight from the store. An empty out returns 0 without touching
    // the store.
    if (Available() < std::min<int32_t>(wanted, kWindowSize)) Fill();
    const int32_t copied = std::min(wanted, Available());
    std::copy_n(units_.begin() + window_.Index(), copied, out.begin());
    if (copied == wanted) return static_cast<uint32_t>(copied);
    const int32_t rest = store_->GetChars(Tell() + copied, wanted - copied, out.data() + copied);
    return static_cast<uint32_t>(copied + rest);
}

void CTextUnitReader::EnsureSpan(int32_t n) {
    // The sum is taken in 64 bits so that a cursor near INT32_MAX cannot overflow past the check.
    if (store_ == nullptr || n < 0 || n > static_cast<int32_t>(kWindowSize) ||
        int64_t{Tell()} + n > store_->GetCount()) {
        throw plat::CMemoryException();
    }
    if (Available() < n) Fill();
    // Fill raises only when it gets nothing, so a short fill, say 5 entries for n = 8, is caught
    // here.
    if (Available() < n) throw plat::CMemoryException();
}

const char16_t* CTextUnitReader::PeekUnitSpan(int32_t n) {
    EnsureSpan(n);
    // The pointer leads into the window's own array, so a later refill overwrites what it shows.
    return &units_[window_.Index()];
}

const CTextAttrRecord* CTextUnitReader::PeekRecordSpan(int32_t n) {
    EnsureSpan(n);
    return &records_[window_.Index()];
}

bool CTextUnitWriter::Attach(CTextStore* store, int32_t position) {
    // A null store keeps the earlier binding and position. Pending entries are dropped in both
    // cases, so Flush or Detach comes first if they matter.
    if (store != nullptr) {
        store_ = store;
        position_ = position < 0 ? store->GetCount() - 1 : position;
    }
    pending_ = 0;
    return store_ != nullptr;
}

CTextStore* CTextUnitWriter::Detach() {
    Flush();
    CTextStore* store = store_;
    store_ = nullptr;
    return store;
}

CTextStore& CTextUnitWriter::Store() const {
    if (store_ == nullptr) throw plat::CMemoryException();
    return *store_;
}

int32_t CTextUnitWriter::Seek(int32_t position) {
    const int32_t previous = Tell();
    if (position < 0) {
        // Pending entries must be in the store before GetCount is asked, or the end position would
        // be short by their number.
        Flush();
        position = Store().GetCount() - 1;
    }
    // With position_ 10 and 3 pending, Seek(13) changes nothing and the buffer goes on filling,
    // while Seek(10) first inserts the three.
    if (position != previous) {
        Flush();
        position_ = position;
    }
    return previous;
}

uint16_t CTextUnitWriter::StoreId() const {
    return Store().GetId();
}

void CTextUnitWriter::MakeRoom(uint32_t n) {
    // The buffer is flushed whole, not split: 30 pending and 3 more make 33, so the 30 go in
    // first.
    if (static_cast<uint32_t>(pending_) + n > kPendingSize) Flush();
}

void CTextUnitWriter::PutUnit(char16_t unit, const CTextAttrRecord& record) {
    MakeRoom(1);
    units_[pending_] = unit;
    records_[pending_] = record;
    ++pending_;
}

void CTextUnitWriter::PutUnitDefault(char16_t unit) {
    PutUnit(unit, CTextAttrRecord::Blank());
}

void CTextUnitWriter::PutUnits(std::span<const char16_t> units, std::span<const CTextAttrRecord> records) {
    if (records.size() != units.size() || units.size() > INT32_MAX) throw plat::CMemoryException();
    const auto n = static_cast<int32_t>(units.size());
    MakeRoom(static_cast<uint32_t>(n));
    if (n > static_cast<int32_t>(kPendingSize)) {
        // MakeRoom has flushed, so position_ lies right after everything put earlier and the order
        // is kept.
        if (Store().InsertCharsWithAttrs(position_, n, units.data(), records.data()) != n) {
            throw plat::CMemoryException();
        }
        position_ += n;
        return;
    }
    std::copy(units.begin(), units.end(), units_.begin() + pending_);
    std::copy(records.begin(), records.end(), records_.begin() + pending_);
    pending_ += n;
}

void CTextUnitWriter::PutUnitsDefault(std::span<const char16_t> units) {
    if (units.size() > INT32_MAX) throw plat::CMemoryException();
    const auto n = static_cast<int32_t>(units.size());
    MakeRoom(static_cast<uint32_t>(n));
    if (n > static_cast<int32_t>(kPendingSize)) {
        if (Store().InsertChars(position_, n, units.data()) != n) throw plat::CMemoryException();
        position_ += n;
        return;
    }
    for (const char16_t unit : units) PutUnitDefault(unit);
}

void CTextUnitWriter::Flush() {
    if (store_ == nullptr || pending_ == 0) return;
    if (store_->InsertCharsWithAttrs(position_, pending_, units_.data(), records_.data()) != pending_) {
        throw plat::CMemoryException();
    }
    // Tell stays the same: 10 with 3 pending becomes 13 with none.
    position_ += pending_;
    pending_ = 0;
}

uint32_t CTextUnitWriter::ReadUnitsAt(int32_t p, std::span<char16_t> out) {
    Flush();
    const int32_t got = Store().GetChars(p, static_cast<int32_t>(std::min<size_t>(out.size(), INT32_MAX)), out.data());
    if (got <= 0) throw plat::CMemoryException();
    return static_cast<uint32_t>(got);
}

uint32_t CTextUnitWriter::ReadRecordsAt(int32_t p, std::span<CTextAttrRecord> out) {
    Flush();
    const int32_t got =
        Store().GetCharAttrs(p, static_cast<int32_t>(std::min<size_t>(out.size(), INT32_MAX)), out.data());
    if (got <= 0) throw plat::CMemoryException();
    return static_cast<uint32_t>(got);
}

void CTextUnitWriter::DeleteAt(int32_t p, int32_t n) {
    Flush();
    const int32_t deleted = Store().DeleteChars(p, n);
    if (deleted <= 0) throw plat::CMemoryException();
    // The shift presumes that the deleted units lay before the insert position: at 20, removing 4
    // units at 12 leaves the same spot at 16.
    position_ -= deleted;
}

}  // namespace vlk
