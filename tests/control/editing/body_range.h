#pragma once
// A range of the body text between two character indices, set up and open, as the attribute
// command tests hand it to the style cursors.

#include <cstdint>

#include "control/editing/range_unit.h"

namespace vlk::testing {

inline CRangeUnit BodyRange(int32_t first, int32_t end, int32_t type = CRangeUnit::kTypeCharacters) {
    CTextPos anchor;
    anchor.CharIndex = anchor.Item = first;
    CTextPos extent;
    extent.CharIndex = extent.Item = end;
    CRangeUnit range;
    range.Begin(type, anchor, extent);
    return range;
}

}  // namespace vlk::testing
