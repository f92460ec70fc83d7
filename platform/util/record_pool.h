#pragma once
// The distinct records of a record array, each kept once under a small number with the count
// of its uses. A record whose last use goes away frees its number for the next new record.
// Lookups hash the record's bytes into an open-addressing table.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class RecordPool {
public:
    explicit RecordPool(uint32_t recordSize) : recordSize_(recordSize) {}

    // The number of a record equal to `record`, adding it when there is none, with one more
    // use. Raises std::bad_alloc, and changes nothing, when the pool cannot grow.
    uint32_t Acquire(const uint8_t* record);
    // One more use of a number in use.
    void AddUse(uint32_t id) { ++uses_[id]; }
    // n more uses of a number in use.
    void AddUses(uint32_t id, uint32_t n) { uses_[id] += n; }
    // `n` uses less; the record goes away with its last use. Never fails.
    void Release(uint32_t id, uint32_t n = 1);
    const uint8_t* Get(uint32_t id) const { return records_.data() + static_cast<size_t>(id) * recordSize_; }
    // Distinct records in use.
    uint32_t DistinctCount() const { return live_; }
    void Clear();

private:
    uint64_t Hash(const uint8_t* record) const;
    // The slot that holds a record equal to `record`, or the empty slot where it would go.
    size_t FindSlot(const uint8_t* record) const;
    void RemoveSlot(size_t slot);
    // Doubles the slot table (and makes room for new numbers) so that it stays at most half full.
    void Grow();

    uint32_t recordSize_;
    std::vector<uint8_t> records_;  // recordSize_ bytes per number
    std::vector<uint32_t> uses_;    // per number; 0 when free
    std::vector<uint32_t> freeIds_;
    std::vector<uint32_t> slots_;   // number + 1, 0 when empty; a power of two in size
    uint32_t live_ = 0;
};

}  // namespace plat
