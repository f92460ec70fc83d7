// The computations of scrolling into view: direction codes, acceleration of repeated scrolls,
// the caret's scroll delta, the page snap and keeping the target in the window.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "control/window/sheets/scroll_into_view.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

// The caret-driven cap.
constexpr int64_t kCaretTopLevel = 5;
constexpr int64_t kCaretTopMultiplier = 12;
constexpr int64_t kKeyMultiplierBonus = 4;
// Near an edge this close, the lines next to the caret are brought into view as well.
constexpr int64_t kNearEdge = 50;
constexpr int64_t kNeighbourLines = 3;

int32_t FitDelta(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t Sign(int64_t value) { return value < 0 ? -1 : 1; }

// The accelerated amount along one axis: `multiplier` steps, no more than half the window in
// whole steps, never less than asked.
int64_t AcceleratedAmount(int64_t asked, int64_t step, int64_t multiplier, int64_t halfClient) {
    if (asked == 0) return 0;
    const int64_t wanted = std::abs(asked);
    int64_t amount = multiplier * step;
    if (multiplier > 1 && step > 0 && amount > halfClient) amount = std::min(multiplier, halfClient / step) * step;
    amount = std::max(amount, wanted);
    return Sign(asked) * amount;
}

// Whole units beyond an edge: one more than needed, away from the edge.
int64_t WholeUnitsBefore(int64_t distance, int64_t unit) { return (distance / unit - 1) * unit; }
int64_t WholeUnitsAfter(int64_t distance, int64_t unit) { return (distance / unit + 1) * unit; }

// One axis of the caret's scroll: the rectangle [low, high) against the client [clientLow,
// clientHigh). `wholeUnits` says whether this axis runs across the lines (scrolls in whole
// units); along the lines the edge is met exactly, with the neighbouring lines taken in when
// the target sits near the edge and the line has a further line.
struct AxisInputs {
    int64_t low, high, clientLow, clientHigh, unit;
    bool wholeUnits;
    bool furtherLine;
};

int64_t AxisBefore(const AxisInputs& a) {
    if (a.wholeUnits) return WholeUnitsBefore(a.low - a.clientLow, a.unit);
    int64_t low = a.low;
    if (a.furtherLine && std::abs(a.clientLow - a.high) <= kNearEdge) low -= kNeighbourLines * (a.high - a.low);
    return low - a.clientLow;
}

int64_t AxisAfter(const AxisInputs& a) {
    if (a.wholeUnits) return WholeUnitsAfter(a.high - a.clientHigh, a.unit);
    int64_t high = a.high;
    if (a.furtherLine && std::abs(a.low - a.clientHigh) <= kNearEdge) high += kNeighbourLines * (a.high - a.low);
    return high - a.clientHigh;
}

// The snap along one axis: the page (moved by the delta) against the client, with the margin.
int64_t SnapAxis(int64_t delta, int64_t pageLow, int64_t pageHigh, int64_t clientLow, int64_t clientHigh,
                 int64_t margin, int32_t lastDir, const PageSnapInputs& inputs) {
    if (delta == 0) return delta;
    const int32_t direction = inputs.vertical ? 0 : (delta > 0 ? 1 : 2);
    if (!(inputs.samePage || lastDir == 0 || lastDir == direction)) return delta;
    const int64_t low = pageLow - delta;
    const int64_t high = pageHigh - delta;
    const bool lowInside = low >= clientLow && low <= clientHigh;
    const bool highInside = high >= clientLow && high <= clientHigh;
    if (low < clientLow && highInside) {
        if (!inputs.samePage || direction != 2) delta += high + margin - clientHigh;
    } else if (lowInside) {
        if (!inputs.samePage || direction != 1) delta += low - clientLow - margin;
    }
    return delta;
}

}  // namespace

int32_t ScrollDirectionCode(Point delta) {
    int32_t code = 0;
    if (delta.x > 0) code = 8;
    else if (delta.x < 0) code = 4;
    if (delta.y > 0) code |= 2;
    else if (delta.y < 0) code |= 1;
    return code;
}

Point AccelerateScrollDelta(ScrollRepeatState& state, Point delta, const ScrollAccelerationInputs& inputs) {
    if (delta.x == 0 && delta.y == 0) return delta;
    const int32_t code = ScrollDirectionCode(delta);
    if (state.repeatCount == 0) {
        state.repeatCount = 1;
        state.repeatDir = code;
        if (inputs.caretDriven) {
            state.repeatLineKey = inputs.caretLineKey;
            return delta;
        }
        state.lineChanged = true;
    } else if (code != state.repeatDir) {
        state.Reset();
        return delta;
    }
    const int64_t level = state.repeatCount / ScrollRepeatState::kRepeatsPerLevel;
    int64_t multiplier = 2 * level + (inputs.caretDriven ? 0 : kKeyMultiplierBonus);
    if (inputs.caretDriven) {
        if (level < 1) multiplier = level + 1;
        else if (level > kCaretTopLevel) multiplier = kCaretTopMultiplier;
    }
    const bool askedSteps = inputs.caretDriven && multiplier <= 1;
    const int64_t stepX = askedSteps ? std::abs(int64_t{delta.x}) : inputs.step.width;
    const int64_t stepY = askedSteps ? std::abs(int64_t{delta.y}) : inputs.step.height;
    const Point result{FitDelta(AcceleratedAmount(delta.x, stepX, multiplier, inputs.client.width / 2)),
                       FitDelta(AcceleratedAmount(delta.y, stepY, multiplier, inputs.client.height / 2))};
    state.repeatCount = std::min(state.repeatCount + 1, ScrollRepeatState::kMaxRepeat);
    if (inputs.caretDriven && state.repeatLineKey != inputs.caretLineKey) state.lineChanged = true;
    return result;
}

Point ComputeCaretScroll(const Rect& rect, const CaretScrollInputs& inputs) {
    const Rect& client = inputs.client;
    const int64_t unitX = std::max(inputs.unitX, 1);
    const int64_t unitY = std::max(inputs.unitY, 1);
    // Horizontal writing runs its lines across the y axis: x scrolls in whole units; vertical
    // writing the other way round.
    const AxisInputs across{rect.left, rect.right, client.left, client.right, unitX, !inputs.vertical, inputs.furtherLine};
    const AxisInputs down{rect.top, rect.bottom, client.top, client.bottom, unitY, inputs.vertical, inputs.furtherLine};

    int64_t dx = 0;
    if (rect.Width() > client.Width()) {
        dx = int64_t{rect.left} - client.left;
    } else if (rect.left < client.left) {
        dx = AxisBefore(across);
    } else if (rect.right > client.right) {
        dx = AxisAfter(across);
        if (inputs.firstParagraph) dx += inputs.firstParagraphExtra.width;
    }

    int64_t dy = 0;
    if (rect.Height() > client.Height()) {
        dy = int64_t{rect.top} - client.top;
    } else if (rect.top < client.top) {
        dy = AxisBefore(down);
        if (inputs.trimLineSpacing) dy -= CaretScrollInputs::kSpacingTrim;
        if (inputs.firstParagraph) dy -= inputs.firstParagraphExtra.height;
    } else if (rect.bottom > client.bottom) {
        dy = AxisAfter(down);
    }
    return {FitDelta(dx), FitDelta(dy)};
}

Point ComputeDraftCaretScroll(const Rect& rect, const Rect& client, int32_t unitX, bool ruledLines) {
    const int64_t unit = std::max(unitX, 1);
    int64_t dx = 0;
    if (rect.Width() > client.Width()) {
        dx = int64_t{rect.left} - client.left;
    } else if (rect.left < client.left) {
        dx = WholeUnitsBefore(int64_t{rect.left} - client.left, unit);
    } else if (rect.right > client.right) {
        dx = WholeUnitsAfter(int64_t{rect.right} - client.right, unit);
    }
    // Three more lines' worth in a paragraph with ruled lines, in the scrolling direction.
    const int64_t further = ruledLines ? kNeighbourLines * rect.Height() : 0;
    int64_t dy = 0;
    if (rect.Height() > client.Height()) {
        dy = int64_t{rect.top} - client.top;
    } else if (rect.top < client.top) {
        dy = int64_t{rect.top} - further - client.top;
    } else if (rect.bottom > client.bottom) {
        dy = int64_t{rect.bottom} + further - client.bottom;
    }
    return {FitDelta(dx), FitDelta(dy)};
}

Point SnapDeltaToPage(Point delta, const PageSnapInputs& inputs) {
    const Rect& page = inputs.page;
    const Rect& client = inputs.client;
    const int64_t dy = SnapAxis(delta.y, page.top, page.bottom, client.top, client.bottom, inputs.margin.height,
                                inputs.vScrollDir, inputs);
    const int64_t dx = SnapAxis(delta.x, page.left, page.right, client.left, client.right, inputs.margin.width,
                                inputs.hScrollDir, inputs);
    return {FitDelta(dx), FitDelta(dy)};
}

Point KeepRectInClient(const Rect& client, Point delta, const Rect& rect) {
    int64_t dx = delta.x;
    int64_t dy = delta.y;
    if (int64_t{rect.bottom} - dy > client.bottom) dy = int64_t{rect.bottom} - client.bottom;
    if (int64_t{rect.top} - dy < client.top) dy = int64_t{rect.top} - client.top;
    if (int64_t{rect.right} - dx > client.right) dx = int64_t{rect.right} - client.right;
    if (int64_t{rect.left} - dx < client.left) dx = int64_t{rect.left} - client.left;
    return {FitDelta(dx), FitDelta(dy)};
}

}  // namespace vlk
