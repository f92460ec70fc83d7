/*
 * Pairs are appended unsorted and found by a linear scan; once Sort has run, Lookup can stop early
 * or search by halves, until the next Add or Clear drops the sorted state.
 */
#include "control/frames/index_map.h"

#include <algorithm>
#include <new>

namespace vlk {

namespace {

// Below this many pairs Lookup scans instead of searching.
constexpr int32_t kScanLimit = 6;

}  // namespace

bool CIndexMap::Reserve(int32_t n) {
    if (n < GetCount() || n > kMaxPairs) return false;
    try {
        pairs_.reserve(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CIndexMap::Add(int32_t key, int32_t value) {
    if (GetCount() >= kMaxPairs) return false;
    try {
        pairs_.push_back({key, value});
    } catch (const std::bad_alloc&) {
        return false;
    }
    sorted_ = false;
    return true;
}

void CIndexMap::Sort() {
    if (sorted_) return;
    // Stability keeps the earliest added of equal keys in front, so Lookup returns the same value
    // before and after sorting.
    std::stable_sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    sorted_ = true;
}

int32_t CIndexMap::Lookup(int32_t key) const {
    auto first = pairs_.begin();
    if (sorted_ && GetCount() > kScanLimit) {
        // With keys 1 3 3 5 7 8 9, key 4 starts the loop at 5, which ends it at once with the
        // default.
        first = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, int32_t k) { return p.key < k; });
    }
    for (auto it = first; it != pairs_.end(); ++it) {
        if (it->key == key) return it->value;
        if (sorted_ && it->key > key) break;
    }
    return default_;
}

void CIndexMap::Clear() {
    pairs_.clear();
    sorted_ = false;
}

}  // namespace vlk
