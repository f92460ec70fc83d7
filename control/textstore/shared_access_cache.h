#pragma once
// The process-wide read cache of the text stores in huge storage: a window of 1,024
// consecutive elements (code units with their records) of one store at a time. Every store
// of every document shares it, including the documents that background print threads load,
// so every operation runs under one re-entrant lock.
//
// A refill leaves 128 free slots before the position for backward steps and loads at least
// 128 elements forward; extensions grow the run in steps of 128 within the window. Reads ask
// the arrays for one element more than they count, so the slot directly past the run holds
// the element after it right after each read (the end-of-text unit is never counted).

#include <cstdint>
#include <mutex>

#include "control/textstore/text_attr_record.h"
#include "platform/util/process_wide.h"

namespace plat {
class InternedRecordArray;
class RecordArray;
}

namespace vlk {

class CSharedAccessCache {
public:
    static constexpr int32_t kWindow = 1024;
    static constexpr int32_t kStep = 128;

    // The store being read: its identity and its two record arrays.
    struct Source {
        const void* owner;
        const plat::RecordArray* units;    // 2-byte elements
        const plat::InternedRecordArray* records;  // 40-byte elements
    };
    // A copy of the bookkeeping, for inspection.
    struct State {
        const void* owner;
        int32_t base;   // store position of slot 0
        int32_t first;  // store position of the first cached element; -1 when none
        int32_t valid;  // cached elements
        int32_t start;  // slot of `first` (= freeBefore)
        int32_t freeBefore;
        int32_t freeAfter;
    };

    static CSharedAccessCache& Instance();

    // The cache stays off (every lookup misses without touching it) until the first body
    // store is made.
    void Enable();

    // Makes element i available and copies it out (either pointer may be null); the slot, or
    // -1 when the element could not be cached (the caller then reads it directly).
    [[nodiscard]] int32_t LookupOne(const Source& source, int32_t i, char16_t* unit, CTextAttrRecord* record);
    // Makes a run from pos available and copies min(n, available) elements out (either
    // pointer may be null) into `copied`; false when the arrays could not be read.
    [[nodiscard]] bool LookupRun(const Source& source, int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records,
                   int32_t& copied);

    // Coherence after a raw change of the owner (positions as before the change); nothing
    // for any other store. A null record buffer of an insert stands for blank records; a
    // null buffer of an overwrite is left out.
    void OnRawInsert(const void* owner, int32_t pos, int32_t n, const char16_t* units,
                     const CTextAttrRecord* records);
    void OnRawDelete(const void* owner, int32_t pos, int32_t n);
    void OnRawOverwrite(const void* owner, int32_t pos, int32_t n, const char16_t* units,
                        const CTextAttrRecord* records);
    // Empties the cache when the store owns it.
    void Invalidate(const void* owner);

    State GetState();

private:
    friend class plat::ProcessWide<CSharedAccessCache>;
    CSharedAccessCache() { Reset(); }

    void Reset();
    bool Holds(const void* owner) const { return owner_ == owner && valid_ > 0; }
    bool InRun(int32_t pos) const { return pos >= first_ && pos < first_ + valid_; }
    bool InWindow(int32_t pos) const { return pos >= base_ && pos < base_ + kWindow; }
    // Reads d elements (and one more) at pos into the slots from `slot`; the number newly
    // cached, or -1 when the arrays gave nothing.
    [[nodiscard]] int32_t ReadWithOverlap(const Source& source, int32_t pos, int32_t d, int32_t slot);
    // Refill at pos with t elements (t 0: the minimum step); false when the read failed.
    [[nodiscard]] bool Refill(const Source& source, int32_t pos, int32_t t);
    [[nodiscard]] bool ExtendBack(const Source& source, int32_t pos);
    [[nodiscard]] bool ExtendForward(const Source& source, int32_t last);
    void CopyOut(int32_t slot, int32_t n, char16_t* units, CTextAttrRecord* records) const;
    void CopyIn(int32_t slot, int32_t n, const char16_t* units, const CTextAttrRecord* records);
    void MoveSlots(int32_t from, int32_t to, int32_t n);
    void ShiftOutsideRun(int32_t pos, int32_t delta);

    std::recursive_mutex mutex_;
    bool enabled_ = false;
    const void* owner_ = nullptr;
    int32_t base_ = 0;
    int32_t first_ = -1;
    int32_t valid_ = 0;
    int32_t start_ = 0;
    int32_t freeBefore_ = 0;
    int32_t freeAfter_ = 0;
    char16_t units_[kWindow + 1] = {};
    CTextAttrRecord records_[kWindow + 1] = {};
};

}  // namespace vlk
