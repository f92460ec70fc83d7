#pragma once
// Entries {stored position, key, value} found by key, with two counters cleared with the list.
// The table export keeps the column map of a row here: the key is a column's half position,
// the stored position that of the column's first byte, the value its width in bytes. Adding
// raises plat::CArchiveException when memory runs out.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

class CKeyedEntryList {
public:
    struct Entry {
        int32_t storedPosition = 0;
        int32_t key = 0;
        int32_t value = 0;
    };

    // Frees the entries and zeroes the counters.
    void Clear();
    // The first entry with the key, else a new entry {0, key, 0} appended.
    int32_t FindOrAddKey(int32_t key);
    // Sets the stored position of the key's entry: its index, -1 when no entry has the key.
    int32_t SetObjectForKey(int32_t key, int32_t storedPosition);
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // Null for an index out of range.
    Entry* At(int32_t index);

    int32_t firstCounter = 0;
    int32_t secondCounter = 0;

private:
    int32_t FindKey(int32_t key) const;

    std::vector<Entry> entries_;
};

}  // namespace vlk
