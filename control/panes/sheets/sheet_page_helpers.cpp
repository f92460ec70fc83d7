/*
 * Unites rectangles and works out scroll distances and limits. The scroll sums run in 64 bits and
 * are clamped to 32, so extreme coordinates saturate instead of wrapping.
 */
#include "control/panes/sheets/sheet_page_helpers.h"

#include <algorithm>

namespace vlk {

namespace gfx = plat::gfx;

namespace {

int32_t ToInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Whole steps of a distance plus one step.
int64_t StepsPlusOne(int64_t distance, int64_t step) { return (distance / step + 1) * step; }

}  // namespace

gfx::Rect UniteRects(const gfx::Rect& a, const gfx::Rect& b) {
    const gfx::Rect first = a.Normalised();
    const gfx::Rect second = b.Normalised();
    // When both are empty, the first comes back in normalised form.
    if (second.IsEmpty()) return first;
    if (first.IsEmpty()) return second;
    return {std::min(first.left, second.left), std::min(first.top, second.top), std::max(first.right, second.right),
            std::max(first.bottom, second.bottom)};
}

int32_t ScrollToShowOnAxis(int32_t start, int32_t end, int32_t clientStart, int32_t clientEnd, int32_t step) {
    // The lower bound of 1 also keeps the step division from dividing by zero.
    const int64_t unit = std::max(step, 1);
    if (int64_t{end} - start > int64_t{clientEnd} - clientStart) return ToInt32(int64_t{start} - clientStart);
    if (start < clientStart) return ToInt32(-StepsPlusOne(int64_t{clientStart} - start, unit));
    // With a step of 10, overhangs of 20 and 25 both give 30, since an exact multiple still gets
    // the extra step.
    if (end > clientEnd) return ToInt32(StepsPlusOne(int64_t{end} - clientEnd, unit));
    return 0;
}

int32_t ClampScrollOnAxis(int32_t target, int64_t extent, int64_t client) {
    // An extent smaller than the client gives limit 0, which pins the target to 0 and keeps the
    // clamp's bounds in order.
    const int64_t limit = std::max<int64_t>(extent - client, 0);
    return ToInt32(std::clamp<int64_t>(target, 0, limit));
}

}  // namespace vlk
