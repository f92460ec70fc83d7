#pragma once
// Where the page layout placed a frame: the page, how it is anchored and the rectangles, as the
// layout reports them to the frame table (page -1 while the frame stands on no page).

#include <cstdint>

#include "control/frames/frame_outer_rect.h"

namespace vlk {

struct CFramePlacement {
    int32_t page = -1;
    int32_t kind = 0;     // the anchor box's layout kind; 2 for a frame on its page or in a column
    int32_t anchor = -1;  // the anchoring frame of a frame inside a frame box
    FrameRect anchorRect;  // empty without an anchor box
    FrameRect rect;        // the frame box's absolute rectangle
    int32_t vertical = 0;  // 1 while the frame lies in vertical writing
};

}  // namespace vlk
