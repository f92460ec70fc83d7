#pragma once
// A sorted array of {16-bit identifier, object} entries in ascending identifier order: the
// container by which the document reaches its text stores, fonts, grouping files, marks and
// ranges. The map does not own its objects, except through RemoveAndDelete and
// DeleteAllObjects.
//
// At most 0xFFFF entries; a new identifier is at most 0xFFFE. The array gives memory back after
// a removal when more than half of it, and more than 31 entries, stand free.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace vlk {

template <class T>
class CIdMap {
public:
    static constexpr uint32_t kMaxCount = 0xFFFF;
    static constexpr uint16_t kMaxNewId = 0xFFFE;

    uint32_t GetCount() const { return static_cast<uint32_t>(entries_.size()); }

    // The index of the entry, or the index at which it would be inserted.
    [[nodiscard]] bool Find(uint16_t id, uint32_t& index) const;
    [[nodiscard]] bool Lookup(uint16_t id, T*& object) const {
        uint32_t index = 0;
        if (!Find(id, index)) return false;
        object = entries_[index].object;
        return true;
    }
    bool Contains(uint16_t id) const {
        uint32_t index = 0;
        return Find(id, index);
    }
    [[nodiscard]] bool GetAt(uint32_t index, uint16_t& id, T*& object) const {
        if (index >= entries_.size()) return false;
        id = entries_[index].id;
        object = entries_[index].object;
        return true;
    }
    T* GetObjectAt(uint32_t index, uint16_t* id = nullptr) const {
        if (index >= entries_.size()) return nullptr;
        if (id != nullptr) *id = entries_[index].id;
        return entries_[index].object;
    }

    // False when the identifier is present or the array cannot grow.
    [[nodiscard]] bool AddWithId(uint16_t id, T* object) {
        uint32_t index = 0;
        return !Find(id, index) && InsertAt(index, id, object);
    }
    // Replaces the object of a present identifier, else inserts.
    [[nodiscard]] bool SetOrAdd(uint16_t id, T* object) {
        uint32_t index = 0;
        if (!Find(id, index)) return InsertAt(index, id, object);
        entries_[index].object = object;
        return true;
    }
    // The smallest identifier not in use, with the entry made; -1 when none can be given.
    [[nodiscard]] int32_t AddNew(T* object) {
        const int32_t id = FindFreeId();
        if (id < 0 || !InsertAt(static_cast<uint32_t>(id), static_cast<uint16_t>(id), object)) return -1;
        return id;
    }
    // Adds entries whose identifiers ascend and are all absent from the map in one merge, in
    // time linear in both counts. False, with the map unchanged, when the total would pass
    // kMaxCount or memory runs out.
    [[nodiscard]] bool AddSorted(std::span<const std::pair<uint16_t, T*>> added);
    // Every entry takes the identifier newIds[id], and the order is restored; the numbering must
    // be one to one and cover every identifier present. Allocates nothing, so it cannot fail.
    void Renumber(std::span<const uint16_t> newIds) {
        for (Entry& entry : entries_) entry.id = newIds[entry.id];
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    }
    // The smallest identifier not in use (also its insertion index); -1 above 0xFFFE.
    [[nodiscard]] int32_t FindFreeId() const;
    // Removes the entry; the object is handed back, not freed.
    [[nodiscard]] bool Remove(uint16_t id, T*& object) {
        uint32_t index = 0;
        if (!Find(id, index)) return false;
        object = entries_[index].object;
        entries_.erase(entries_.begin() + index);
        GiveBackMemory();
        return true;
    }
    // Removes the entry and destroys its object.
    [[nodiscard]] bool RemoveAndDelete(uint16_t id) {
        T* object = nullptr;
        if (!Remove(id, object)) return false;
        delete object;
        return true;
    }
    // Empties the map; the objects are not touched.
    void Clear() { std::vector<Entry>().swap(entries_); }
    // Destroys every object, then empties the map.
    void DeleteAllObjects() {
        for (const Entry& entry : entries_) delete entry.object;
        Clear();
    }

private:
    struct Entry {
        uint16_t id;
        T* object;
    };
    static constexpr std::size_t kSpareEntries = 31;
    // Narrowing stops at this many entries; a linear scan finishes.
    static constexpr uint32_t kScanSpan = 5;

    [[nodiscard]] bool InsertAt(uint32_t index, uint16_t id, T* object);
    void GiveBackMemory();

    std::vector<Entry> entries_;
};

template <class T>
bool CIdMap<T>::Find(uint16_t id, uint32_t& index) const {
    const uint32_t count = GetCount();
    // Dense maps hold identifier i at index i.
    if (id < count && entries_[id].id == id) {
        index = id;
        return true;
    }
    // Identifiers are unique and ascending, so entry i holds at least i: id lies below index id.
    const uint32_t limit = std::min<uint32_t>(id, count);
    if (limit == 0 || entries_[limit - 1].id < id) {
        index = limit;
        return false;
    }
    uint32_t low = 0;
    uint32_t high = limit;  // the first entry holding id or more lies in [low, high)
    while (high - low > kScanSpan) {
        const uint32_t middle = low + (high - low) / 2;
        if (entries_[middle].id < id) {
            low = middle + 1;
        } else {
            high = middle + 1;
        }
    }
    while (low < high && entries_[low].id < id) ++low;
    index = low;
    return low < count && entries_[low].id == id;
}

template <class T>
int32_t CIdMap<T>::FindFreeId() const {
    const uint32_t count = GetCount();
    if (count == 0) return 0;
    if (entries_[count - 1].id == count - 1) return count > kMaxNewId ? -1 : static_cast<int32_t>(count);
    // The first index whose entry does not hold its own index is the first gap.
    uint32_t low = 0;
    uint32_t high = count - 1;  // entry high does not hold high
    while (high - low > kScanSpan) {
        const uint32_t middle = low + (high - low) / 2;
        if (entries_[middle].id == middle) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    while (low < high && entries_[low].id == low) ++low;
    return static_cast<int32_t>(low);
}

template <class T>
bool CIdMap<T>::InsertAt(uint32_t index, uint16_t id, T* object) {
    if (entries_.size() >= kMaxCount) return false;
    try {
        entries_.insert(entries_.begin() + index, Entry{id, object});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

template <class T>
bool CIdMap<T>::AddSorted(std::span<const std::pair<uint16_t, T*>> added) {
    if (entries_.size() + added.size() > kMaxCount) return false;
    try {
        std::vector<Entry> merged;
        merged.reserve(entries_.size() + added.size());
        auto next = added.begin();
        const auto takeAddedBelow = [&](uint32_t limit) {
            for (; next != added.end() && next->first < limit; ++next) merged.push_back(Entry{next->first, next->second});
        };
        for (const Entry& entry : entries_) {
            takeAddedBelow(entry.id);
            merged.push_back(entry);
        }
        takeAddedBelow(kMaxCount + 1);
        entries_.swap(merged);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

template <class T>
void CIdMap<T>::GiveBackMemory() {
    const std::size_t spare = entries_.capacity() - entries_.size();
    if (spare <= kSpareEntries || spare <= entries_.size()) return;
    try {
        std::vector<Entry>(entries_.begin(), entries_.end()).swap(entries_);
    } catch (const std::bad_alloc&) {
        // Keeping the larger array is harmless.
    }
}

}  // namespace vlk
