/*
 * Keeps part of one store's text in fixed arrays and serves reads from it, going back to the
 * source arrays only on a miss. Slot numbers are store positions minus `base_`, and the cached run
 * is `valid_` elements from `first_`. A lookup uses the run, extends it at either end, or refills
 * the window when the position is outside it or another owner holds it. The raw-change hooks then
 * patch, shift or drop the run so that it keeps matching the store. Public operations that touch
 * the state take the lock, and the private helpers rely on it being held.
 */
#include "control/textstore/shared_access_cache.h"

#include <algorithm>

#include "platform/util/interned_record_array.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

// Exact multiples stay as they are: 1 and 128 give 128, 129 gives 256.
int32_t RoundUpToStep(int32_t n) {
    return (n + CSharedAccessCache::kStep - 1) / CSharedAccessCache::kStep * CSharedAccessCache::kStep;
}

// Strictly above n, even for a multiple: 127 gives 128, but 128 gives 256.
int32_t NextStepAbove(int32_t n) {
    return (n / CSharedAccessCache::kStep + 1) * CSharedAccessCache::kStep;
}

template <class T>
void MoveWithin(T* slots, int32_t from, int32_t to, int32_t n) {
    // The ranges may overlap, so the copy direction must follow the move, or elements would be
    // overwritten before they are moved.
    if (to < from) {
        std::copy(slots + from, slots + from + n, slots + to);
    } else {
        std::copy_backward(slots + from, slots + from + n, slots + to + n);
    }
}

}  // namespace

CSharedAccessCache& CSharedAccessCache::Instance() {
    static plat::ProcessWide<CSharedAccessCache> cache;
    return *cache;
}

void CSharedAccessCache::Enable() {
    std::lock_guard lock(mutex_);
    enabled_ = true;
}

// The slots keep their old contents; with `valid_` at 0, `Holds` fails and the next lookup
// refills. `enabled_` is left alone.
void CSharedAccessCache::Reset() {
    owner_ = nullptr;
    base_ = 0;
    first_ = -1;
    valid_ = 0;
    start_ = 0;
    freeBefore_ = 0;
    freeAfter_ = 0;
}

CSharedAccessCache::State CSharedAccessCache::GetState() {
    std::lock_guard lock(mutex_);
    return {owner_, base_, first_, valid_, start_, freeBefore_, freeAfter_};
}

int32_t CSharedAccessCache::ReadWithOverlap(const Source& source, int32_t pos, int32_t d, int32_t slot) {
    // The extra element still fits when slot + d equals `kWindow`, because the arrays have one
    // slot more.
    if (pos < 0 || d < 0 || slot < 0 || slot + d > kWindow) return -1;
    const auto wanted = static_cast<uint32_t>(d + 1);
    const auto at = static_cast<uint32_t>(pos);
    const uint32_t units = source.units->Read(at, &units_[slot], wanted);
    const uint32_t records = source.records->Read(at, &records_[slot], wanted);
    // An element counts only if both arrays delivered it. Asking for 129 and getting 10 returns 9,
    // and the tenth lies uncounted past the run.
    const uint32_t got = std::min(units, records);
    return got == 0 ? -1 : static_cast<int32_t>(got) - 1;
}

// For pos 1000 and n 300, `base_` is 872, the run starts in slot 128 and 384 elements are
// requested. Below position 128 the run starts at 0 instead, so the request must also cover the
// elements before pos.
bool CSharedAccessCache::Refill(const Source& source, int32_t pos, int32_t n) {
    Reset();
    if (pos >= kStep) {
        base_ = pos - kStep;
        first_ = pos;
    } else {
        base_ = 0;
        first_ = 0;
    }
    start_ = freeBefore_ = first_ - base_;
    const int32_t wanted = n <= 0 ? kStep : NextStepAbove(pos - first_ + n);
    const int32_t t = std::min(wanted, kWindow - start_);
    const int32_t read = ReadWithOverlap(source, first_, t, start_);
    if (read < 0) {
        Reset();
        return false;
    }
    valid_ = read;
    freeAfter_ = kWindow - start_ - read;
    owner_ = source.owner;
    return true;
}

bool CSharedAccessCache::ExtendBack(const Source& source, int32_t pos) {
    // After a deletion before the window, `base_` can be negative and `freeBefore_` larger than
    // `first_`; the limit by `first_` keeps the read from starting below position 0.
    const int32_t t = std::min({RoundUpToStep(first_ - pos), freeBefore_, first_});
    const int32_t newFirst = first_ - t;
    // The run must stay contiguous, so a short read cannot be used. The extra element read falls
    // on the old first slot and rewrites it.
    if (ReadWithOverlap(source, newFirst, t, start_ - t) != t) {
        Reset();
        return false;
    }
    first_ = newFirst;
    start_ -= t;
    freeBefore_ -= t;
    valid_ += t;
    return true;
}

// A short or zero gain still succeeds, so callers must check whether the run reaches the position
// they want.
bool CSharedAccessCache::ExtendForward(const Source& source, int32_t last) {
    const int32_t runEnd = first_ + valid_;
    const int32_t t = std::min(RoundUpToStep(last - (runEnd - 1)), freeAfter_);
    const int32_t read = ReadWithOverlap(source, runEnd, t, start_ + valid_);
    if (read < 0) {
        Reset();
        return false;
    }
    valid_ += read;
    freeAfter_ -= read;
    return true;
}

void CSharedAccessCache::CopyOut(int32_t slot, int32_t n, char16_t* units, CTextAttrRecord* records) const {
    if (units != nullptr) std::copy_n(units_ + slot, n, units);
    if (records != nullptr) std::copy_n(records_ + slot, n, records);
}

void CSharedAccessCache::CopyIn(int32_t slot, int32_t n, const char16_t* units, const CTextAttrRecord* records) {
    if (units != nullptr) std::copy_n(units, n, units_ + slot);
    if (records != nullptr) std::copy_n(records, n, records_ + slot);
}

void CSharedAccessCache::MoveSlots(int32_t from, int32_t to, int32_t n) {
    if (n <= 0 || from == to) return;
    MoveWithin(units_, from, to, n);
    MoveWithin(records_, from, to, n);
}

int32_t CSharedAccessCache::LookupOne(const Source& source, int32_t i, char16_t* unit, CTextAttrRecord* record) {
    std::lock_guard lock(mutex_);
    if (!enabled_ || i < 0) return -1;
    if (!(Holds(source.owner) && InRun(i))) {
        const bool extend = Holds(source.owner) && InWindow(i);
        const bool ready = extend ? (i < first_ ? ExtendBack(source, i) : ExtendForward(source, i))
                                  : Refill(source, i, 0);
        // The slot directly past the run holds the element just read after it.
        if (!ready || i < first_ || i > first_ + valid_) return -1;
    }
    const int32_t slot = i - base_;
    CopyOut(slot, 1, unit, record);
    return slot;
}

bool CSharedAccessCache::LookupRun(const Source& source, int32_t pos, int32_t n, char16_t* units,
                                   CTextAttrRecord* records, int32_t& copied) {
    copied = 0;
    std::lock_guard lock(mutex_);
    if (!enabled_ || pos < 0 || n <= 0) return false;
    const int32_t last = pos + n - 1;
    const bool held = Holds(source.owner);
    // A request longer than the window can never be held whole, so it is served with whatever the
    // run has from pos on instead of refilling each time.
    if (!(held && InRun(pos) && (n > kWindow || last < first_ + valid_))) {
        bool ready = false;
        if (held && InWindow(last) && pos >= base_) {
            ready = (pos >= first_ || ExtendBack(source, pos)) && (last < first_ + valid_ || ExtendForward(source, last));
        } else {
            ready = Refill(source, pos, n);
        }
        if (!ready) return false;
    }
    if (pos < first_) return true;
    // May be less than n: a refill at pos 1000 holds at most 896 elements, so a caller wanting
    // 1000 must continue from pos + copied.
    copied = std::clamp(first_ + valid_ - pos, 0, n);
    CopyOut(pos - base_, copied, units, records);
    return true;
}

// A change below the window only renumbers the cached elements, and one behind the run needs
// nothing. A change among the free slots before the run would break the fixed link between slot
// and position, so the run is dropped.
void CSharedAccessCache::ShiftOutsideRun(int32_t pos, int32_t delta) {
    if (pos < base_) {
        base_ += delta;
        first_ += delta;
    } else if (pos < first_) {
        Reset();
    }
}

void CSharedAccessCache::OnRawInsert(const void* owner, int32_t pos, int32_t n, const char16_t* units,
                                     const CTextAttrRecord* records) {
    std::lock_guard lock(mutex_);
    if (owner_ != owner || owner == nullptr) return;
    // A refill that found only the uncounted last element leaves an owner with an empty run, which
    // has nothing to patch.
    if (valid_ == 0) {
        Reset();
        return;
    }
    if (pos + n < first_ || pos > first_ + valid_) {
        ShiftOutsideRun(pos, n);
        return;
    }
    if (pos < first_) {
        Reset();
        return;
    }
    const int32_t slot = pos - base_;
    const int32_t room = kWindow - slot;
    const int32_t inserted = std::min(n, room);
    // Elements pushed beyond the window are dropped from the end of the run. With slot 900, 100
    // inserted and 100 behind them, room is 124, so 24 are kept and the run ends at slot 1024.
    const int32_t kept = std::min(first_ + valid_ - pos, std::max(0, room - n));
    // The tail must move before the new elements are copied in, since they land on its old slots.
    MoveSlots(slot, slot + n, kept);
    CopyIn(slot, inserted, units, records);
    if (records == nullptr) std::fill_n(records_ + slot, inserted, CTextAttrRecord::Blank());
    valid_ = (pos - first_) + inserted + kept;
    freeAfter_ = kWindow - valid_ - freeBefore_;
}

void CSharedAccessCache::OnRawDelete(const void* owner, int32_t pos, int32_t n) {
    std::lock_guard lock(mutex_);
    if (owner_ != owner || owner == nullptr) return;
    if (valid_ == 0) {
        Reset();
        return;
    }
    if (pos + n < first_ || pos > first_ + valid_) {
        ShiftOutsideRun(pos, -n);
        return;
    }
    if (pos < first_) {
        Reset();
        return;
    }
    const int32_t runEnd = first_ + valid_;
    // Deletion beyond the run's end only shortens it: with a run of 0 to 499, deleting 100 at 450
    // removes 50 and leaves 450 valid. What follows in the store is not loaded here.
    const int32_t removed = std::min(n, runEnd - pos);
    const int32_t slot = pos - base_;
    MoveSlots(slot + removed, slot, runEnd - (pos + removed));
    valid_ -= removed;
    freeAfter_ = kWindow - valid_ - freeBefore_;
}

void CSharedAccessCache::OnRawOverwrite(const void* owner, int32_t pos, int32_t n, const char16_t* units,
                                        const CTextAttrRecord* records) {
    std::lock_guard lock(mutex_);
    if (!Holds(owner)) return;
    // Only the part overlapping the run is copied. For an overwrite of 30 at 90 and a run starting
    // at 100, `skip` is 10, so the caller's buffers are read from their eleventh element.
    const int32_t from = std::max(pos, first_);
    const int32_t to = std::min(pos + n, first_ + valid_);
    if (from >= to) return;
    const int32_t skip = from - pos;
    CopyIn(from - base_, to - from, units != nullptr ? units + skip : nullptr,
           records != nullptr ? records + skip : nullptr);
}

void CSharedAccessCache::Invalidate(const void* owner) {
    std::lock_guard lock(mutex_);
    if (owner_ == owner) Reset();
}

}  // namespace vlk
