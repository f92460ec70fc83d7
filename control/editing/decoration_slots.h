#pragma once
// The four decoration slots of a page and the header and footer areas each holds: top (areas 1
// and 2), bottom (5, 6), left (7, 8), right (3, 4), numbered 1-4 in that order.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

inline constexpr int32_t kDecorationSlotCount = 4;
inline constexpr int32_t kDecorationSlotAreas[kDecorationSlotCount][2] = {{1, 2}, {5, 6}, {7, 8}, {3, 4}};

// The slot number (1-4) of a header or footer box's key; -1 for any other key.
inline int32_t HeaderFooterAreaOf(const CALayoutKey& key) {
    if (key.Kind != layout_kind::kHeaderFooter) return -1;
    for (int32_t slot = 0; slot < kDecorationSlotCount; ++slot) {
        if (key.Number == kDecorationSlotAreas[slot][0] || key.Number == kDecorationSlotAreas[slot][1]) return slot + 1;
    }
    return -1;
}

}  // namespace vlk
