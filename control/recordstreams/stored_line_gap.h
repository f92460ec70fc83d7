#pragma once
// The gap below a stored line from the gap code of its paragraph: an explicit lower bound (bit
// 15 set, the gap in bits 0-14) or a coded fraction of the line's gap value.

#include <cstdint>

namespace vlk {

struct StoredLineHeight {
    int32_t height = 0;          // stored units
    int32_t documentHeight = 0;  // document units
    int32_t charHeight = 0;
};

// The line's height after gap code (0 keeps it) with the gap value d that the measurement gave
// (the pitch plus the extra height): codes 1-6 give the gaps 0, d/2, d/3, d/4, 2d/3, 3d/4, code
// 7 none with no character height, larger codes d.
StoredLineHeight ApplyGapCode(uint16_t code, int32_t d, StoredLineHeight line);

}  // namespace vlk
