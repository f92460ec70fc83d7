/*
 * Turns flag bits and sizes into rectangles. Bars, buttons and split boxes overlap their
 * neighbours by one pixel, which is where the + 1 and - 1 terms come from. Both ruler layouts fix
 * the scroll bar first and place the split box from its end.
 */
#include "control/window/sheets/ruler_layout.h"

#include <algorithm>

#include "control/view/panes/view_settings_blocks.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using plat::gfx::Rect;

// A rectangle between two edges along x, full height; empty when it has no width.
Rect Across(const Rect& client, int64_t left, int64_t right) {
    if (right <= left) return {};
    return {plat::SaturateInt32(left), client.top, plat::SaturateInt32(right), client.bottom};
}

}  // namespace

RightRulerLayout LayOutRightRuler(const Rect& client, uint32_t markFlags, int32_t barWidth) {
    RightRulerLayout layout;
    const bool splitBoxes = (markFlags & kMarkSplitBoxes) != 0;
    Rect bar = client;
    if (splitBoxes) bar.bottom -= kSplitBoxLength - 1;
    if (!bar.IsEmpty()) layout.scrollBar = bar;
    if (splitBoxes) {
        // With client.bottom 200 the bar ends at 193 and the box runs from 192 to 200.
        layout.splitBox = {client.left, bar.bottom - 1, plat::SaturateInt32(int64_t{client.left} + barWidth),
                           bar.bottom - 1 + kSplitBoxLength};
    }
    return layout;
}

BottomRulerLayout LayOutBottomRuler(const BottomRulerInput& in) {
    BottomRulerLayout layout;
    const Rect& client = in.client;
    const bool buttons = (in.markFlags & kMarkRulerButtons) != 0;
    const int32_t firstWidth = buttons ? kRulerButtonWidth : 0;
    const int32_t secondWidth = buttons && in.printImage ? kRulerButtonWidth : 0;
    const int64_t firstEnd = int64_t{client.left} + firstWidth;
    layout.firstButton = Across(client, client.left, firstEnd);
    layout.secondButton = Across(client, firstEnd - 1, firstEnd - 1 + secondWidth);
    // From client.left 0 this gives 31 with both buttons, 15 with one and -1 with none.
    layout.elementsStart = plat::SaturateInt32(firstEnd + secondWidth - 1);
    const int64_t elementsEnd = int64_t{layout.elementsStart} + std::max(in.elementsWidth, 0);

    const int32_t split = (in.markFlags & kMarkSplitBoxes) != 0 ? kSplitBoxLength : 0;
    const int32_t corner = (in.markFlags & kMarkVScrollBar) != 0 ? std::max(in.rightRulerWidth - 1, 0) : 0;
    // With client.right 500, a split box and a right ruler 17 wide, the bar ends at 500 - 8 - 16 +
    // 1 = 477 and the box spans 476 to 484.
    layout.scrollBar = Across(client, elementsEnd - 1, int64_t{client.right} - split - corner + 1);
    if (split == 0) return layout;
    // The split box is placed from the bar's right edge, which an empty bar cannot give.
    if (layout.scrollBar.IsEmpty()) {
        layout.keepSplitBox = true;
        return layout;
    }
    const int32_t left = layout.scrollBar.right - 1;
    layout.splitBox = {left, client.top, plat::SaturateInt32(int64_t{left} + split),
                       plat::SaturateInt32(int64_t{client.top} + in.barHeight)};
    return layout;
}

Rect ElementRectAt(const Rect& client, int32_t elementsStart, std::span<const int32_t> widths, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= widths.size()) return {};
    int64_t left = elementsStart;
    // Elements lie edge to edge: from 31 with widths 40 and 60, index 1 runs from 71 to 131.
    for (int32_t i = 0; i < index; ++i) left += widths[static_cast<size_t>(i)];
    const int64_t right = left + widths[static_cast<size_t>(index)];
    return {plat::SaturateInt32(left), client.top, plat::SaturateInt32(right), client.bottom};
}

}  // namespace vlk
