/*
 * Draws a rectangle as four edges and two diagonals, bound to the tile active at Attach.
 * SetZoomRect makes its six lines once and afterwards moves the same ones.
 */
#include "control/view/feedback/zoom_tracker.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kZoomLines = 6;

}  // namespace

void CAZoomTracker::Attach(IMarkSheets* sheets) {
    CATracker::Attach(sheets);
    SetOnlyTile(sheets != nullptr ? sheets->ActiveTile() : nullptr);
}

int32_t CAZoomTracker::SetZoomRect(const CTrackPos& corner1, const CTrackPos& corner2) {
    if (!corner1.page.Equals(corner2.page)) return 0;
    // The six lines are made once, before anything on screen changes.
    const int32_t existing = PrimitiveCount();
    // With six lines in place this loop is skipped, so a failure here cannot touch a complete
    // rectangle.
    while (PrimitiveCount() < kZoomLines) {
        if (!PutLine(PrimitiveCount(), true, {}, {}, CTrackShape{{}, corner1.page})) {
            RemovePrimitives(0, -1);
            return 0;
        }
    }
    const int32_t x1 = corner1.x, y1 = corner1.y, x2 = corner2.x, y2 = corner2.y;
    const gfx::Point lines[kZoomLines][2] = {
        {{x1, y1}, {x1, y2}}, {{x2, y1}, {x2, y2}}, {{x1, y1}, {x2, y1}},
        {{x1, y2}, {x2, y2}}, {{x1, y1}, {x2, y2}}, {{x2, y1}, {x1, y2}},
    };
    // Erase before the ends change, while the lines still hold their old positions; lines made
    // above were never drawn and are left out.
    EraseRange(0, existing);
    for (int32_t i = 0; i < kZoomLines; ++i) static_cast<void>(PutLine(i, false, lines[i][0], lines[i][1], CTrackShape{{}, corner1.page}));
    DrawRange(0, kZoomLines);
    return 1;
}

}  // namespace vlk
