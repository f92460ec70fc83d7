#pragma once
// The rectangle of a frame box from the frame's placement settings: the frame's type, its
// alignments and offsets against the body or the page, the offsets of its anchor, and the
// writing direction. Pure arithmetic; absolute (paper) coordinates in and out.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

// The frame's settings as the frame table keeps them.
struct CFramePlacementSettings {
    int32_t Type = 1;           // 0 in a line, 1 anchored in the text, 2 on its page
    int32_t PageFrameBase = 0;  // type 2: 0 aligned against the body, 1 against the page
    int32_t HAlign = 0;         // 0 offset from the start edge, 1 centred, 2 offset back from the end edge
    int32_t VAlign = 0;         // the same along the vertical axis
    int32_t HOffset = 0;
    int32_t VOffset = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

class CFrameGeometry {
public:
    // Alignment values, as the frame table stores them; any other value counts as kStart.
    static constexpr int32_t kStart = 0;
    static constexpr int32_t kCentre = 1;
    static constexpr int32_t kEnd = 2;
    // The largest width or height a frame box takes, so that a box's edges and sizes stay far
    // inside 32 bits whatever size a frame claims.
    static constexpr int32_t kMaxExtent = 1 << 24;

    // Type 2 aligns against the body or the page (PageFrameBase), types 0 and 1 against the
    // body; the anchor's offsets (x along the line, y the anchor line's place; 0 for type 2)
    // add to the frame's own. In vertical writing the start edge is the right one: the
    // horizontal offset and the anchor's y run leftwards, x downwards. Sums saturate to 32 bits.
    static CALayoutRect Compute(const CALayoutRect& page, const CALayoutRect& body, int32_t x, int32_t y,
                                const CFramePlacementSettings& frame, bool vertical);
};

}  // namespace vlk
