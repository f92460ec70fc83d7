/*
 * Checks the rectangle computed for a frame from the page, the body, an anchor position, the
 * frame's settings and the writing direction. A table of cases covers placement, and two further
 * tests cover rounding and overflow. Every call passes its full input, so no case depends on
 * another.
 */
#include "control/layout/pages/frame_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vlk::testing {
namespace {

// A page 0-2000 x 0-3000 with a body 300-1600 x 100-2800; frames 400 x 200.
constexpr CALayoutRect kPage{0, 0, 2000, 3000};
constexpr CALayoutRect kBody{300, 100, 1600, 2800};

// The size is fixed at 400 x 200; a test that needs another width overwrites it afterwards.
CFramePlacementSettings Frame(int32_t type, int32_t base, int32_t h, int32_t v, int32_t hOffset = 0, int32_t vOffset = 0) {
    CFramePlacementSettings frame;
    frame.Type = type;
    frame.PageFrameBase = base;
    frame.HAlign = h;
    frame.VAlign = v;
    frame.HOffset = hOffset;
    frame.VOffset = vOffset;
    frame.Width = 400;
    frame.Height = 200;
    return frame;
}

TEST(FrameGeometryTest, PlacesByTypeAlignmentAndWritingDirection) {
    struct Case {
        const char* name;
        CFramePlacementSettings frame;
        int32_t x;
        int32_t y;
        bool vertical;
        CALayoutRect expected;
    };
    // Rectangles read left, top, right, bottom. Centring ignores the offsets: (300 + 1600) / 2 -
    // 200 = 750. The anchored frame counts from the body although its base is 1: 100 + 500 + 20 =
    // 620. In vertical writing the line's place is taken off the right edge: 1600 - 500 - 400 =
    // 700.
    const Case cases[] = {
        {"page frame at offsets in the body", Frame(2, 0, 0, 0, 50, 60), 0, 0, false, {350, 160, 750, 360}},
        {"page frame at offsets on the page", Frame(2, 1, 0, 0, 50, 60), 0, 0, false, {50, 60, 450, 260}},
        {"centred in the body", Frame(2, 0, 1, 1, 70, 80), 0, 0, false, {750, 1350, 1150, 1550}},
        {"end edges of the page", Frame(2, 1, 2, 2), 0, 0, false, {1600, 2800, 2000, 3000}},
        {"offsets back from the body's end edges", Frame(2, 0, 2, 2, 30, 40), 0, 0, false, {1170, 2560, 1570, 2760}},
        {"an unknown alignment counts from the start", Frame(2, 0, 3, 7, 50, 60), 0, 0, false, {350, 160, 750, 360}},
        {"anchored below its line", Frame(1, 1, 0, 0, 10, 20), 0, 500, false, {310, 620, 710, 820}},
        {"in a line at its item", Frame(0, 0, 0, 0), 120, 40, false, {420, 140, 820, 340}},
        {"vertical: offsets from the right edge", Frame(2, 0, 0, 0, 50, 60), 0, 0, true, {1150, 160, 1550, 360}},
        {"vertical anchored: the line's place runs leftwards", Frame(1, 0, 0, 0), 30, 500, true,
         {700, 130, 1100, 330}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFrameGeometry::Compute(kPage, kBody, c.x, c.y, c.frame, c.vertical), c.expected) << c.name;
    }
}

TEST(FrameGeometryTest, CentringRoundsEachHalfDown) {
    // 101 wide in a span of 200: 100 - 50.
    CFramePlacementSettings frame = Frame(2, 1, 1, 0);
    // An odd width tells the roundings apart: halving the difference, (200 - 101) / 2, would give
    // 49.
    frame.Width = 101;
    EXPECT_EQ(CFrameGeometry::Compute({0, 0, 200, 3000}, kBody, 0, 0, frame, false).Left, 50);
}

TEST(FrameGeometryTest, HugeOffsetsSaturate) {
    // Adding the body's left edge of 300 already passes the 32-bit maximum, so both edges stop
    // there and the width collapses to 0.
    CFramePlacementSettings frame = Frame(2, 0, 0, 0, std::numeric_limits<int32_t>::max(), 0);
    const CALayoutRect rect = CFrameGeometry::Compute(kPage, kBody, 0, 0, frame, false);
    EXPECT_EQ(rect.Left, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(rect.Right, std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace vlk::testing
