/*
 * Hands out and takes back style ids with one taken bit per id; a request that cannot be met falls
 * back to a search of its own pool.
 */
#include "control/styles/style_id_allocator.h"

namespace vlk {

uint16_t CStyleIdAllocator::Take(uint16_t id) {
    taken_.set(id);
    return id;
}

uint16_t CStyleIdAllocator::Allocate(uint16_t requested) {
    if (InPool(requested) && !taken_.test(requested)) return Take(requested);
    if (requested != kAnyId && InUpperPool(requested)) {
        for (uint32_t id = kHighestId; id > limit_; --id) {
            if (!taken_.test(id)) return Take(static_cast<uint16_t>(id));
        }
        return kNoId;
    }
    // A limit of 0xFFFF is cut to 0xFFFE, so that kAnyId is never handed out.
    const uint32_t lowerTop = limit_ < kHighestId ? limit_ : kHighestId;
    for (uint32_t id = 1; id <= lowerTop; ++id) {
        if (!taken_.test(id)) return Take(static_cast<uint16_t>(id));
    }
    return kNoId;
}

void CStyleIdAllocator::Free(uint16_t id) {
    if (InPool(id)) taken_.reset(id);
}

}  // namespace vlk
