#pragma once
// How a ruler's scroll bar follows its sheet: what of the sheet's range, position and page is
// written into the bar, and whether the bar redraws. Along the flow of the pages the thumb is
// drawn only for steps worth drawing (more than 128 pixels, or a twentieth of the range, or to
// an end of the range, or with a new page size), so that a long document's thumb does not
// jitter with every small scroll; the position itself is always written, so that a press on the
// bar meets the thumb where the view stands (a thumb left behind would scroll the view back).
// Across the flow every change is drawn.

#include <cstdint>

namespace vlk {

struct ScrollBarState {
    int32_t min = 0;
    int32_t max = 0;
    int32_t page = 0;
    int32_t pos = 0;
    friend bool operator==(const ScrollBarState&, const ScrollBarState&) = default;
};

struct ScrollBarWrite {
    ScrollBarState state;  // what the bar holds afterwards
    bool changed = false;  // anything to write at all
    bool redraw = false;   // the write is drawn
};

// The write that brings `bar` in step with `sheet`. `alongFlow`: the bar runs along the pages'
// flow; `redraw`: the caller asks for a drawn change, which is dropped while painting is
// suspended or when the page size changes.
ScrollBarWrite PlanScrollBarWrite(const ScrollBarState& sheet, const ScrollBarState& bar, bool alongFlow, bool redraw,
                                  bool paintSuspended);

}  // namespace vlk
