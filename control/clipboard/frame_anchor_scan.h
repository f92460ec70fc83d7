#pragma once
// The one reading of a frame anchor in a text for the edits that delete it: a field item of
// kind 48 with the parameters that follow it, naming its frame by a 32-bit index (low half
// first) in the field's data or, for a field without data, in its first parameter's text.

#include <cstdint>

#include "control/textstore/item_scan.h"
#include "control/textstore/text_store.h"
#include "control/textstore/store_unit_cursor.h"

namespace vlk::frame_anchor_scan {

struct Anchor {
    bool found = false;     // the element is a frame anchor
    bool damaged = false;   // its data or its parameters run past the text or do not close
    int32_t length = 0;     // the field with its parameters
    uint32_t frame = 0;     // as stored: an anchor's value may carry bit 31
    int32_t valuePos = -1;  // where the value's two units stand (low half first)
};

// The anchor the element read at pos is, if any.
[[nodiscard]] Anchor ReadAnchor(CStoreUnitCursor& cursor, int32_t pos, const item_scan::Element& element);

// Where a frame's anchor stands in a text: the anchor with its parameters from pos.
struct Place {
    int32_t pos = -1;  // -1: the text holds no anchor of the frame
    int32_t length = 0;
};

// The first anchor of the frame (bit 31 of a stored value ignored) in the text, walking its
// elements from the start; none when the text holds none or is damaged before it.
[[nodiscard]] Place FindAnchorOf(CTextStore& text, uint32_t frame);

}  // namespace vlk::frame_anchor_scan
