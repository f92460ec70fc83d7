/*
 * Keeps a sorted index over one shared byte array, each blob being a slice given by offset and
 * length. Select or CreateOrClear picks the entry that Read and Append work on, while View and
 * OffsetOf look an entry up by id and leave the selection alone. When an entry grows or is
 * emptied, the bytes behind it move and ShiftAfter brings the later offsets into line.
 */
#include "control/core/shell/side_data_store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vlk {

std::vector<CSideDataStore::Entry>::const_iterator CSideDataStore::LowerBound(int32_t id) const {
    return std::lower_bound(entries_.begin(), entries_.end(), id,
                            [](const Entry& entry, int32_t key) { return entry.id < key; });
}

const CSideDataStore::Entry* CSideDataStore::Find(int32_t id) const {
    const auto found = LowerBound(id);
    return found != entries_.end() && found->id == id ? &*found : nullptr;
}

// The signed delta serves growth and shrinkage alike: with offsets 0, 4 and 7, emptying the first
// entry passes -4 and leaves 0, 0 and 3.
void CSideDataStore::ShiftAfter(size_t index, int64_t delta) {
    for (size_t i = index + 1; i < entries_.size(); ++i) {
        entries_[i].offset = static_cast<uint32_t>(entries_[i].offset + delta);
    }
}

bool CSideDataStore::Select(int32_t id) {
    Close();
    const auto found = LowerBound(id);
    if (found == entries_.end() || found->id != id) return false;
    current_ = static_cast<size_t>(found - entries_.begin());
    return true;
}

bool CSideDataStore::CreateOrClear(int32_t id) {
    Close();
    const auto index = static_cast<size_t>(LowerBound(id) - entries_.begin());
    if (index < entries_.size() && entries_[index].id == id) {
        Entry& entry = entries_[index];
        data_.erase(data_.begin() + entry.offset, data_.begin() + entry.offset + entry.length);
        ShiftAfter(index, -static_cast<int64_t>(entry.length));
        entry.length = 0;
    } else {
        if (entries_.size() >= static_cast<size_t>(kMaxEntries)) return false;
        // An empty entry may share its offset with the next: put between a slice at 0 of length 5
        // and one at 5, it gets 5, and no other offset has to move.
        const uint32_t offset = index == 0 ? 0 : entries_[index - 1].offset + entries_[index - 1].length;
        try {
            entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), Entry{id, offset, 0});
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    current_ = index;
    return true;
}

uint32_t CSideDataStore::Read(uint32_t offset, uint32_t count, uint8_t* buffer) const {
    if (!current_ || buffer == nullptr) return 0;
    const Entry& entry = entries_[*current_];
    if (offset >= entry.length) return 0;
    // The subtraction cannot wrap, as offset is below the length here: length 10, offset 7 and
    // count 100 copy 3 bytes.
    const uint32_t copied = std::min(count, entry.length - offset);
    std::memcpy(buffer, data_.data() + entry.offset + offset, copied);
    return copied;
}

bool CSideDataStore::Append(std::span<const uint8_t> bytes) {
    if (!current_) return false;
    if (bytes.empty()) return true;
    // Written as a subtraction so that the test itself cannot overflow.
    if (bytes.size() > UINT32_MAX - data_.size()) return false;
    Entry& entry = entries_[*current_];
    try {
        data_.insert(data_.begin() + entry.offset + entry.length, bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Lengths and offsets change only once the bytes are in, so a failed insert leaves them
    // matching the array.
    entry.length += static_cast<uint32_t>(bytes.size());
    ShiftAfter(*current_, static_cast<int64_t>(bytes.size()));
    return true;
}

void CSideDataStore::Clear() {
    current_.reset();
    entries_ = {};
    data_ = {};
}

std::optional<int32_t> CSideDataStore::CurrentId() const {
    return current_ ? std::optional<int32_t>(entries_[*current_].id) : std::nullopt;
}

uint32_t CSideDataStore::CurrentLength() const { return current_ ? entries_[*current_].length : 0; }

std::optional<std::span<const uint8_t>> CSideDataStore::View(int32_t id) const {
    const Entry* entry = Find(id);
    if (entry == nullptr) return std::nullopt;
    return std::span<const uint8_t>(data_.data() + entry->offset, entry->length);
}

std::optional<uint32_t> CSideDataStore::OffsetOf(int32_t id) const {
    const Entry* entry = Find(id);
    return entry != nullptr ? std::optional<uint32_t>(entry->offset) : std::nullopt;
}

bool CSideDataStore::operator==(const CSideDataStore& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    // Ids are unique, so with equal counts, finding each id in the other store proves that both
    // hold the same ids.
    for (const Entry& entry : entries_) {
        const auto mine = View(entry.id);
        const auto theirs = other.View(entry.id);
        if (!theirs || !std::equal(mine->begin(), mine->end(), theirs->begin(), theirs->end())) return false;
    }
    return true;
}

}  // namespace vlk
