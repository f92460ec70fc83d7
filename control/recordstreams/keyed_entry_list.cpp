/*
 * Keeps entries in the order in which they were added and finds a key by linear search. An index
 * stays valid until Clear, since entries are only appended, but a pointer from At may dangle after
 * the next addition.
 */
#include "control/recordstreams/keyed_entry_list.h"

#include <new>

#include "platform/base/exceptions.h"

namespace vlk {

void CKeyedEntryList::Clear() {
    entries_.clear();
    firstCounter = 0;
    secondCounter = 0;
}

int32_t CKeyedEntryList::FindKey(int32_t key) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t CKeyedEntryList::FindOrAddKey(int32_t key) {
    int32_t found = FindKey(key);
    if (found >= 0) {
        return found;
    }
    try {
        entries_.push_back(Entry{0, key, 0});
    } catch (const std::bad_alloc&) {
        // A push_back that runs out of memory leaves the vector as it was, so the list is still
        // usable after this exception.
        throw plat::CArchiveException(plat::CArchiveException::genericException);
    }
    return static_cast<int32_t>(entries_.size()) - 1;
}

int32_t CKeyedEntryList::SetObjectForKey(int32_t key, int32_t storedPosition) {
    int32_t found = FindKey(key);
    if (found >= 0) {
        entries_[found].storedPosition = storedPosition;
    }
    return found;
}

CKeyedEntryList::Entry* CKeyedEntryList::At(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < entries_.size() ? &entries_[index] : nullptr;
}

}  // namespace vlk
