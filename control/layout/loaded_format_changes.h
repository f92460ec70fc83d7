#pragma once
// Where the character format changes around the current item of the loaded line, so that
// drawing can split its runs there.

#include <cstdint>

#include "control/layout/line_records.h"

namespace vlk {

class IMeasureContext;

inline constexpr int kFormatChangesBefore = 0x1;      // before the next visible item
inline constexpr int kFormatChangesAfter = 0x10000;   // right after the next visible item

// Compares the format of the current item (LoadItemFormat) with that of the next visible item,
// field ends (code 30) passed over: kFormatChangesBefore when they differ; and that item's
// format with the one of the visible item after it: kFormatChangesAfter when they differ.
// 0 without a current item or a line format. The current item and its format stay as they were.
int FormatChangesAround(CALineItemArray& items, IMeasureContext& context);

}  // namespace vlk
