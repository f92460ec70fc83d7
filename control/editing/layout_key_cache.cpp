/*
 * Keeps boxes in a list whose front is the latest hit or addition. Begin and End count nesting,
 * and the outermost pair creates and drops the list. Both lookups, and Add while the list exists,
 * carry out a pending invalidation before touching the entries, so none from before it is
 * returned.
 */
#include "control/editing/layout_key_cache.h"

namespace vlk {

int CLayoutKeyCache::Begin() {
    if (suspended_) return 1;
    // A nested bracket keeps the entries, so a pending invalidation is carried out, not lost.
    ApplyPendingInvalidation();
    if (depth_ == 0) {
        entries_.clear();
        exists_ = true;
    }
    ++depth_;
    return 1;
}

void CLayoutKeyCache::End() {
    if (depth_ <= 0) return;
    // From depth 2 the first End leaves 1 and keeps the entries; the second reaches 0 and drops
    // them.
    if (--depth_ == 0) {
        entries_.clear();
        exists_ = false;
    }
}

void CLayoutKeyCache::Clear() { entries_.clear(); }

void CLayoutKeyCache::ApplyPendingInvalidation() {
    if (!invalidatePending_) return;
    entries_.clear();
    invalidatePending_ = false;
}

const CLayoutBoxEntry* CLayoutKeyCache::FindByPara(const CAAreaLayout* area, int32_t line) {
    ApplyPendingInvalidation();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->Area != area || line < it->FirstLine || line > it->LastLine) continue;
        // Splicing relinks the node without copying it, so pointers handed out earlier stay valid
        // until the entries are cleared.
        entries_.splice(entries_.begin(), entries_, it);
        return &entries_.front();
    }
    return nullptr;
}

const CLayoutBoxEntry* CLayoutKeyCache::FindByKey(const CALayoutKey& key, int32_t page) {
    ApplyPendingInvalidation();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!(it->Key == key) || it->Page != page) continue;
        entries_.splice(entries_.begin(), entries_, it);
        return &entries_.front();
    }
    return nullptr;
}

int CLayoutKeyCache::Add(const CLayoutBoxEntry& entry) {
    if (!exists_) return 0;
    // Entries kept from before a layout change must not share the list with the new one.
    ApplyPendingInvalidation();
    // A full list refuses the new box instead of evicting the oldest.
    if (static_cast<int32_t>(entries_.size()) >= kMaxBoxes) return 0;
    try {
        entries_.push_front(entry);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

}  // namespace vlk
