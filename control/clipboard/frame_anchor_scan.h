#pragma once
// The one reading of a frame anchor in a text for the edits that delete it: a field item of
// kind 48 with the parameters that follow it, naming its frame by a 32-bit index (low half
// first) in the field's data or, for a field without data, in its first parameter's text.

#include <cstdint>

#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"

namespace vlk::frame_anchor_scan {

struct Anchor {
    bool found = false;     // the element is a frame anchor
    bool damaged = false;   // its data or its parameters run past the text or do not close
    int32_t length = 0;     // the field with its parameters
    uint32_t frame = 0;     // as stored: an anchor's value may carry bit 31
};

// The anchor the element read at pos is, if any.
[[nodiscard]] Anchor ReadAnchor(CStoreUnitCursor& cursor, int32_t pos, const item_scan::Element& element);

}  // namespace vlk::frame_anchor_scan
