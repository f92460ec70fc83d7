/*
 * Keeps id pairs in one growing array that Add fills and Map searches. Sort moves Map from a
 * linear scan to a binary search until the next Add, so sorting pays once the pairs are in.
 * RemapFontIds runs a format's font ids through such a table.
 */
#include "control/styles/font_id_remap_table.h"

#include <algorithm>
#include <new>

namespace vlk {

std::unique_ptr<CIdRemapTable> CIdRemapTable::Create(int32_t defaultValue) {
    constexpr uint32_t kHeapGrowthStep = 16;
    return std::unique_ptr<CIdRemapTable>(new (std::nothrow) CIdRemapTable(defaultValue, kHeapGrowthStep));
}

void CIdRemapTable::Clear() {
    pairs_.reset();
    capacity_ = 0;
    count_ = 0;
}

// The old block goes only after the copy, so a failed allocation leaves the table as it was.
// Callers must pass a capacity of at least count_.
bool CIdRemapTable::Reallocate(uint32_t capacity) {
    std::unique_ptr<Pair[]> pairs;
    if (capacity > 0) {
        pairs.reset(new (std::nothrow) Pair[capacity]);
        if (pairs == nullptr) return false;
        std::copy_n(pairs_.get(), count_, pairs.get());
    }
    pairs_ = std::move(pairs);
    capacity_ = capacity;
    return true;
}

bool CIdRemapTable::Reserve(uint32_t n) {
    if (n == capacity_) return true;
    if (n < count_ || n > kMaxCapacity) return false;
    return Reallocate(n);
}

bool CIdRemapTable::Add(uint16_t oldId, uint16_t newId) {
    if (count_ == capacity_) {
        if (capacity_ >= kMaxCapacity) return false;
        // Taking the minimum first caps the sum: with step 8, capacity 16 grows to 24, and
        // kMaxCapacity - 3 grows to kMaxCapacity.
        if (!Reallocate(std::min(kMaxCapacity - growthStep_, capacity_) + growthStep_)) return false;
    }
    pairs_[count_++] = Pair{oldId, newId};
    sorted_ = false;
    return true;
}

void CIdRemapTable::Shrink() {
    // a table that cannot shrink keeps its larger block
    if (count_ != capacity_) static_cast<void>(Reallocate(count_));
}

void CIdRemapTable::Sort() {
    if (sorted_) return;
    // A stable sort leaves the earliest of equal old ids in front, where lower_bound lands, so Map
    // answers the same before and after sorting.
    std::stable_sort(pairs_.get(), pairs_.get() + count_,
                     [](const Pair& a, const Pair& b) { return a.oldId < b.oldId; });
    sorted_ = true;
}

uint16_t CIdRemapTable::Map(uint16_t oldId) const {
    const Pair* first = pairs_.get();
    const Pair* last = first + count_;
    const Pair* found = nullptr;
    if (sorted_) {
        found = std::lower_bound(first, last, oldId, [](const Pair& pair, uint16_t id) { return pair.oldId < id; });
    } else {
        found = std::find_if(first, last, [oldId](const Pair& pair) { return pair.oldId == oldId; });
    }
    if (found != last && found->oldId == oldId) return found->newId;
    // A default of -1 comes back as 0xFFFF, which RemapFontIds stores as -1 again.
    return static_cast<uint16_t>(defaultValue_);
}

uint16_t CIdRemapTable::MapKeepTemp(uint16_t id) const {
    return (id & 0x8000) != 0 ? id : Map(id);
}

void RemapFontIds(std::span<int16_t, 4> fontIds, const CIdRemapTable& remap) {
    for (int16_t& id : fontIds) {
        if (id >= 0) id = static_cast<int16_t>(remap.MapKeepTemp(static_cast<uint16_t>(id)));
    }
}

}  // namespace vlk
