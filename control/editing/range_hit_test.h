#pragma once
// Whether a point of a page lies inside a selection: inside the caret's open range or any range
// of the range list. A range holds a point when the item under the point (its text position)
// lies in the range: between its ends' character indices in the range's text, or for a
// rectangle between its ends' lines and items.

#include <cstdint>
#include <span>

#include "control/layout/pages/layout_point.h"

namespace vlk {

class CEditCaret;
class CParaCursor;
class CRangeUnit;

// 1 when the set-up unit's span holds the item under the page point; 0 otherwise (also when
// no item with text lies there).
[[nodiscard]] int RangeHoldsPoint(const CRangeUnit& unit, CParaCursor& cursor, int32_t page, CALayoutPoint point);

// 1 when the caret's open range or one of the listed ranges holds the page point.
[[nodiscard]] int HitTestSelections(CEditCaret& caret, std::span<const CRangeUnit* const> listed, int32_t page,
                                    CALayoutPoint point);

}  // namespace vlk
