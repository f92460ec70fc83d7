#pragma once
// The restriction tests of the caret's movement rule word (caret_rule bits): whether a point,
// a page or a box may take the caret. They keep a point on an axis, the caret on its page, and
// the caret out of note boxes, boxes of kind 4 and boxes inside page-bound containers.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CEditCaret;

class CPointRestriction {
public:
    // With keep-line (keep y) the caret's y must be the point's; with keep-item (keep x) its x.
    static bool AcceptsPoint(const CEditCaret& caret, const CALayoutPoint& point);
    // With stay-on-page the page must be the caret's.
    static bool AcceptsPage(const CEditCaret& caret, int32_t page);
    // Refuses boxes of kinds 3 and 17 under 0x1000, of kind 4 under 0x2000, and under 0x4000 a
    // box on a known page whose enclosing box class is 9.
    static bool AcceptsBox(CEditCaret& caret, const CALayoutKey& key, int32_t page);
};

}  // namespace vlk
