/*
 * Records lock values per thread in one shared vector and ties odd values to a recursive critical
 * section. The section stays held from a Push to its matching Pop, while entriesMutex_ is held
 * only for the moment the vector is read or changed.
 */
#include "control/core/shell/draw_lock_stack.h"

#include <algorithm>
#include <iterator>

#include "control/core/shell/vireon_control.h"

namespace vlk {

void CDrawLockStack::Push(int32_t value) {
    // The section is entered before entriesMutex_ is taken: waiting for it with that mutex held
    // would keep its owner from finding its entry in Pop.
    if ((value & 1) != 0) section_.lock();
    const std::lock_guard<std::mutex> guard(entriesMutex_);
    try {
        entries_.push_back({std::this_thread::get_id(), value});
    } catch (...) {
        if ((value & 1) != 0) section_.unlock();
        throw;
    }
}

void CDrawLockStack::Pop() {
    int32_t value = 0;
    {
        const std::lock_guard<std::mutex> guard(entriesMutex_);
        const auto mine = std::find_if(entries_.rbegin(), entries_.rend(),
                                       [](const Entry& entry) { return entry.thread == std::this_thread::get_id(); });
        if (mine == entries_.rend()) return;
        value = mine->value;
        // A reverse iterator's base() lies one element further on, so the iterator is advanced
        // first to make base() name the found entry.
        entries_.erase(std::next(mine).base());
    }
    if ((value & 1) != 0) section_.unlock();
}

size_t CDrawLockStack::GetSize() const {
    const std::lock_guard<std::mutex> guard(entriesMutex_);
    return entries_.size();
}

std::vector<int32_t> CDrawLockStack::GetEntries() const {
    const std::lock_guard<std::mutex> guard(entriesMutex_);
    std::vector<int32_t> mine;
    for (const Entry& entry : entries_) {
        if (entry.thread == std::this_thread::get_id()) mine.push_back(entry.value);
    }
    return mine;
}

CDrawLockScope::CDrawLockScope(CVireonControl& control, int32_t value) : CDrawLockScope(control.GetDrawLockStack(), value) {}

}  // namespace vlk
