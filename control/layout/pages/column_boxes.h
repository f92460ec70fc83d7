#pragma once
// The text columns and the separators between them that page roots and column sections are
// made of: one column and the separator before it, chained into a parent's children.

#include <cstdint>

#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/page_box_geometry.h"

namespace vlk {

class CAAreaLayout;
class CALayoutManager;

// Columns across a parent: count + 1 columns of the sizes from `block` to the parent's block
// end; with lastToEnd the last column reaches the parent's end along the columns.
struct CAColumnSet {
    CALayoutObject& parent;
    bool vertical = false;
    int32_t count = 0;
    int32_t block = 0;
    bool lastToEnd = false;
    CAColumnSizes sizes;
};

// Where column i of the set flows its text from.
struct CAColumnSource {
    CAAreaKey key;
    int32_t style = 0;
    CAAreaLayout* area = nullptr;
};

// The rectangle from `from` to `to` along the columns and from `block` to the parent's block
// end, in the parent's coordinates.
CALayoutRect ColumnSetStretch(const CALayoutRect& parentSize, bool vertical, int64_t from, int64_t to, int32_t block);

// Adds column i of the set after previous (column i - 1 or whatever precedes the set), the
// separator before it first when i > 0; its lines are left to the caller (-1, -1). The column;
// null when an object could not be made.
CALayoutObject* AddColumnOfSet(CALayoutManager& manager, const CAColumnSet& set, int32_t i, CALayoutObject* previous,
                               const CAColumnSource& source);

}  // namespace vlk
