#pragma once
// The 16-bit ids of one style list. Ids up to the limit form the lower pool (1..limit); the ids
// above it, up to 65534, form the upper pool, which is handed out from the top down. 0 and
// 0xFFFF are never given: 0xFFFF asks for any id of the lower pool.

#include <bitset>
#include <cstdint>

namespace vlk {

class CStyleIdAllocator {
public:
    static constexpr uint16_t kAnyId = 0xFFFF;
    static constexpr uint16_t kNoId = 0;

    explicit CStyleIdAllocator(uint16_t limit) : limit_(limit) {}

    // The requested id when it is free in its pool, else the lowest free id of the lower pool
    // or the highest free id of the upper pool; kNoId when that pool is full.
    uint16_t Allocate(uint16_t requested);
    // Ids outside the pools are ignored.
    void Free(uint16_t id);

private:
    static constexpr uint16_t kHighestId = 0xFFFE;

    bool InPool(uint16_t id) const { return id != kNoId && id <= kHighestId; }
    bool InUpperPool(uint16_t id) const { return id > limit_ && id <= kHighestId; }
    uint16_t Take(uint16_t id);

    uint16_t limit_;
    std::bitset<0x10000> taken_;
};

}  // namespace vlk
