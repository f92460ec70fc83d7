#include "control/window/sheets/scroll_bar_sync.h"

#include <cstdlib>

namespace vlk {

namespace {

// Along the flow the thumb moves by more than this many pixels, or more than a range's
// twentieth, before it is written.
constexpr int64_t kThumbStep = 128;
constexpr int64_t kRangeParts = 20;

}  // namespace

ScrollBarWrite PlanScrollBarWrite(const ScrollBarState& sheet, const ScrollBarState& bar, bool alongFlow, bool redraw,
                                  bool paintSuspended) {
    ScrollBarWrite write;
    const bool pageChanged = sheet.page != bar.page;
    const bool rangeChanged = sheet.min != bar.min || sheet.max != bar.max;
    const bool drawn = redraw && !paintSuspended && !pageChanged;
    const bool positionChanged = sheet.pos != bar.pos;
    bool positionDrawn = positionChanged;
    if (alongFlow && positionChanged) {
        const int64_t moved = std::llabs(int64_t{sheet.pos} - bar.pos);
        const int64_t range = int64_t{sheet.max} - sheet.min;
        const bool atEnd = sheet.pos <= sheet.min || int64_t{sheet.pos} >= int64_t{sheet.max} - sheet.page + 1;
        positionDrawn = moved > kThumbStep || moved * kRangeParts > range || atEnd || pageChanged;
    }
    write.state = sheet;
    write.changed = rangeChanged || positionChanged || pageChanged;
    // A new range is drawn, a moved position when the step is worth it; a new page size is
    // never drawn by itself.
    write.redraw = drawn && (rangeChanged || positionDrawn);
    return write;
}

}  // namespace vlk
