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
    write.state = bar;
    const bool pageChanged = sheet.page != bar.page;
    const bool rangeChanged = sheet.min != bar.min || sheet.max != bar.max;
    const bool drawn = redraw && !paintSuspended && !pageChanged;
    bool positionWritten = sheet.pos != bar.pos;
    if (alongFlow && positionWritten) {
        const int64_t moved = std::llabs(int64_t{sheet.pos} - bar.pos);
        const int64_t range = int64_t{sheet.max} - sheet.min;
        const bool atEnd = sheet.pos <= sheet.min || int64_t{sheet.pos} >= int64_t{sheet.max} - sheet.page + 1;
        positionWritten = moved > kThumbStep || moved * kRangeParts > range || atEnd || pageChanged;
    }
    if (rangeChanged) {
        write.state.min = sheet.min;
        write.state.max = sheet.max;
    }
    if (positionWritten) write.state.pos = sheet.pos;
    if (pageChanged) write.state.page = sheet.page;
    write.changed = rangeChanged || positionWritten || pageChanged;
    // The range is drawn when no position follows; the position with the caller's flag; a new
    // page size is never drawn by itself.
    write.redraw = drawn && (rangeChanged || positionWritten);
    return write;
}

}  // namespace vlk
