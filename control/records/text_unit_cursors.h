#pragma once
// Cursors over a text store for the stored-text conversions: CTextUnitReader reads code units
// with their 40-byte attribute records through a 32-entry window; CTextUnitWriter inserts them
// through a 32-entry pending buffer, runs longer than the buffer going in directly.
//
// A read or write that cannot be completed raises plat::CMemoryException (the conversions
// catch it and fail); only the peek copy answers a count. Neither cursor owns its store.

#include <array>
#include <cstdint>
#include <span>

#include "control/records/read_window.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextStore;

class CTextUnitReader {
public:
    static constexpr uint32_t kWindowSize = 32;

    // Binds the store with the cursor at position and an empty window; answers whether a store
    // is bound.
    bool Attach(CTextStore* store, int32_t position);
    // Empties the window.
    void Reset() { window_.Empty(); }
    // The bound store, null before Attach.
    CTextStore* Store() const { return store_; }
    int32_t Tell() const { return window_.Tell(); }
    // Moves the cursor and answers the previous position; a move elsewhere empties the window.
    int32_t Seek(int32_t position) { return window_.Seek(position); }
    // Moves the cursor on by n (unchecked: the next read refills from there); answers n.
    int32_t Skip(int32_t n) { return window_.Skip(n); }
    int32_t Available() const { return static_cast<int32_t>(window_.Available()); }

    // Moves the window to the cursor and fills it; raises when nothing is left to read.
    void Fill();
    // The unit (record) at the cursor; the cursor stays.
    const char16_t* PeekUnit();
    const CTextAttrRecord* PeekRecord();
    // Copies up to out.size() units from the cursor; the count copied. The cursor stays.
    uint32_t PeekUnits(std::span<char16_t> out);
    // n contiguous units (records) at the cursor; raises for n above 32, a span past the
    // store's end mark or one the store cannot fill.
    const char16_t* PeekUnitSpan(int32_t n);
    const CTextAttrRecord* PeekRecordSpan(int32_t n);

private:
    void EnsureSpan(int32_t n);

    CTextStore* store_ = nullptr;
    CReadWindow<int32_t> window_;
    std::array<char16_t, kWindowSize> units_{};
    std::array<CTextAttrRecord, kWindowSize> records_{};
};

class CTextUnitWriter {
public:
    static constexpr uint32_t kPendingSize = 32;

    // Binds a non-null store with the insert position (a negative one: just before the end
    // mark) and nothing pending; answers whether a store is bound.
    bool Attach(CTextStore* store, int32_t position);
    // Flushes, then gives back the store and forgets it.
    CTextStore* Detach();
    int32_t Tell() const { return position_ + pending_; }
    // Moves the insert position (a negative one: just before the end mark) and answers the
    // previous Tell; a move elsewhere flushes first.
    int32_t Seek(int32_t position);
    // The bound store's identifier; raises without a store.
    uint16_t StoreId() const;

    void PutUnit(char16_t unit, const CTextAttrRecord& record);
    // The unit with the blank record.
    void PutUnitDefault(char16_t unit);
    // Appends the units (records.size() == units.size()); more than 32 go straight in.
    void PutUnits(std::span<const char16_t> units, std::span<const CTextAttrRecord> records);
    void PutUnitsDefault(std::span<const char16_t> units);

    // Inserts the pending entries at the insert position.
    void Flush();
    // Flushes, then copies from the store; raises when nothing could be read.
    uint32_t ReadUnitsAt(int32_t p, std::span<char16_t> out);
    uint32_t ReadRecordsAt(int32_t p, std::span<CTextAttrRecord> out);
    // Flushes, then deletes n units at p; the insert position moves back.
    void DeleteAt(int32_t p, int32_t n);

private:
    void MakeRoom(uint32_t n);
    CTextStore& Store() const;

    CTextStore* store_ = nullptr;
    int32_t position_ = 0;
    int32_t pending_ = 0;
    std::array<char16_t, kPendingSize> units_{};
    std::array<CTextAttrRecord, kPendingSize> records_{};
};

}  // namespace vlk
